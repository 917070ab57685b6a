import QtQuick
import QtQuick.Controls
import Tessaly.App
import Tessaly.Widgets

// One entry of the room options: its icon in a tinted square and its label.
ItemDelegate {
    id: row

    required property var entry
    property int iconSize: 16

    objectName: "roomOption_" + entry.key
    padding: 8
    leftPadding: 12

    // Over the menu's own colour in either theme, not the style's light one.
    background: Rectangle {
        color: row.down || row.hovered ? Qt.alpha(Theme.textPrimary, 0.08) : "transparent"
    }

    contentItem: Row {
        spacing: 10
        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            width: row.iconSize + 12
            height: width
            radius: 8
            color: Qt.alpha(row.entry.accent, 0.12)
            VeskaIcon {
                anchors.centerIn: parent
                width: row.iconSize
                height: row.iconSize
                name: row.entry.icon
                color: row.entry.accent
            }
        }
        Text {
            objectName: "roomOptionLabel"
            anchors.verticalCenter: parent.verticalCenter
            width: row.width - row.iconSize - 12 - 10 - row.leftPadding - row.rightPadding
            elide: Text.ElideRight
            text: row.entry.label
            textFormat: Text.PlainText
            color: row.entry.labelColor !== "" ? row.entry.labelColor
                                                : (Theme.isDark ? "white" : "#0F172A")
            font: Theme.bodyMedium
        }
    }
}
