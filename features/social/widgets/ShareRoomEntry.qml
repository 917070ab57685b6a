import QtQuick
import Tessaly.App
import Tessaly.Widgets

// One room of the share sheet's strip: its picture and its name below.
Item {
    id: entry

    required property var room
    signal chosen()

    width: 72
    height: 84

    Column {
        anchors.horizontalCenter: parent.horizontalCenter
        topPadding: 6
        spacing: 6
        VeskaAvatar {
            anchors.horizontalCenter: parent.horizontalCenter
            size: 40
            avatarUrl: entry.room.avatarUrl ?? ""
            name: entry.room.name ?? ""
        }
        Text {
            objectName: "shareRoomName"
            width: entry.width - 8
            horizontalAlignment: Text.AlignHCenter
            text: entry.room.name ?? ""
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            color: Theme.textPrimary
            font.family: Theme.fontFamily
            font.pixelSize: 12
        }
    }
    TapHandler { onTapped: entry.chosen() }
    HoverHandler { cursorShape: Qt.PointingHandCursor }
}
