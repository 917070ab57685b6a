import QtQuick
import QtQuick.Controls
import Tessaly.App
import Tessaly.Widgets

// One file of the editor: its badge on a tint of the badge colour, the name
// on one line, the kind and size below, and the button that takes it out.
Rectangle {
    id: row

    required property var entry
    property string removeName

    signal removeRequested()

    height: 60
    radius: 12
    color: Theme.surface
    border.width: 1
    border.color: Theme.border

    Rectangle {
        id: badge
        x: 10
        anchors.verticalCenter: parent.verticalCenter
        width: 40
        height: 40
        radius: 10
        color: Qt.rgba(row.entry.badgeColor.r, row.entry.badgeColor.g, row.entry.badgeColor.b, 0.14)
        VeskaIcon {
            anchors.centerIn: parent
            width: 20
            height: 20
            name: row.entry.badgeIcon
            color: row.entry.badgeColor
        }
    }
    Column {
        x: badge.x + badge.width + 12
        width: remove.x - x - 8
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2
        Text {
            objectName: "editFileName"
            width: parent.width
            text: row.entry.name
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            color: Theme.textPrimary
            font.family: Theme.fontFamily
            font.pixelSize: 14
            font.weight: Font.DemiBold
        }
        Text {
            objectName: "editFileDetail"
            width: parent.width
            text: row.entry.detail
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: Theme.textSecondary
            font.family: Theme.fontFamily
            font.pixelSize: 12
        }
    }
    ToolButton {
        id: remove
        objectName: "editFileRemove"
        x: parent.width - width - 6
        anchors.verticalCenter: parent.verticalCenter
        Accessible.name: row.removeName
        contentItem: VeskaIcon { name: "close"; color: Theme.textSecondary; width: 18; height: 18 }
        onClicked: row.removeRequested()
    }
}
