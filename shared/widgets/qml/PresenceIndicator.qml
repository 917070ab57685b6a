import QtQuick
import Tessaly.Widgets

// A presence as a coloured dot and a label that keeps itself current.
Row {
    id: root

    property int presenceKind: Presence.Offline
    property date lastActive
    // The callers pass the current time.
    property date referenceTime: new Date()
    property font font
    property color textColor

    spacing: 6
    Accessible.role: Accessible.StaticText
    Accessible.name: line.label

    PresenceLine {
        id: line
        kind: root.presenceKind
        lastActive: root.lastActive
        referenceTime: root.referenceTime
    }

    Rectangle {
        objectName: "presence-indicator-dot"
        visible: line.hasDot
        anchors.verticalCenter: parent.verticalCenter
        width: 8
        height: 8
        radius: 4
        color: line.dotColor
        Accessible.ignored: true
    }

    Text {
        objectName: "presence-indicator-label"
        anchors.verticalCenter: parent.verticalCenter
        text: line.label
        textFormat: Text.PlainText
        font: root.font
        color: root.textColor
        Accessible.ignored: true
    }
}
