import QtQuick
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets

// One joined group: avatar, title, member count and a chevron; a tap opens
// its chat.
Rectangle {
    id: groupRow

    // roomId, title, avatarUrl, memberText, path.
    required property var room

    signal opened()

    objectName: "group_" + room.roomId
    implicitHeight: 64
    color: "transparent"

    TapHandler {
        onTapped: groupRow.opened()
    }
    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 12
        spacing: 12
        VeskaAvatar {
            size: 44
            avatarUrl: groupRow.room.avatarUrl
            name: groupRow.room.title
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Text {
                objectName: "groupTitle"
                Layout.fillWidth: true
                text: groupRow.room.title
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                color: Theme.textPrimary
                font.family: Theme.fontFamily
                font.pixelSize: 15
                font.weight: Font.Bold
            }
            Text {
                objectName: "groupMembers"
                text: groupRow.room.memberText
                textFormat: Text.PlainText
                color: Theme.textSecondary
                font: Theme.bodySmall
            }
        }
        VeskaIcon {
            Layout.preferredWidth: 20
            Layout.preferredHeight: 20
            name: "chevron_right"
            color: Theme.textTertiary
        }
    }
}
