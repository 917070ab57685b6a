import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets

// One icon button of the room header with its tooltip and, from 1, a count badge.
ToolButton {
    id: button

    required property string iconName
    required property string tip
    property color tint: Theme.appBarForeground
    property int badge: 0
    // Drawn faint while the press is still taken (and refused with a message).
    property bool faint: false
    // Narrower, in a header beside an open side pane.
    property bool compact: false

    signal activated()

    implicitWidth: compact ? 30 : 36
    implicitHeight: 36
    // A row short of room squeezes the title, never the buttons into each other.
    Layout.minimumWidth: implicitWidth
    padding: 6
    onClicked: activated()
    contentItem: Item {
        VeskaIcon {
            anchors.centerIn: parent
            width: 22
            height: 22
            name: button.iconName
            color: button.tint
            opacity: button.faint ? 0.35 : (button.enabled ? 1 : 0.4)
        }
        Rectangle {
            objectName: button.objectName + "Badge"
            visible: button.badge > 0
            x: parent.width - width + 4
            y: -4
            width: Math.max(16, badgeText.implicitWidth + 8)
            height: 16
            radius: 8
            color: Theme.primary
            Text {
                id: badgeText
                anchors.centerIn: parent
                text: String(button.badge)
                textFormat: Text.PlainText
                color: Theme.onPrimary
                font.pixelSize: 10
                font.bold: true
            }
        }
    }
    HoverTip {
        shown: button.hovered
        text: button.tip
        delay: 400
    }
    Accessible.name: tip
}
