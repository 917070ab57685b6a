import QtQuick
import Tessaly.App
import Tessaly.Widgets

// A room the narrow list knows only from sliding sync: its name, a loading
// line and its notification count until the room itself arrives.
Item {
    id: row

    // The model row: its roles by name.
    required property var entry
    readonly property string roomId: entry.roomId
    readonly property string title: entry.title
    readonly property int placeholderCount: entry.placeholderCount
    readonly property string countText: entry.countText

    signal clicked(string roomId)

    objectName: "roomRow:" + roomId
    implicitHeight: 72

    VeskaAvatar {
        id: avatar
        x: 16
        anchors.verticalCenter: parent.verticalCenter
        size: 52
        name: row.title
    }
    Column {
        anchors.left: avatar.right
        anchors.leftMargin: 12
        anchors.right: badge.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        spacing: 4
        Text {
            width: parent.width
            text: row.title
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.pixelSize: 15
            color: Theme.textPrimary
        }
        Text {
            text: "Đang tải tin nhắn gần đây"
            font.pixelSize: 13
            color: Theme.textSecondary
        }
    }
    Rectangle {
        id: badge
        visible: row.placeholderCount >= 1
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        width: Math.max(20, countLabel.implicitWidth + 8)
        height: 20
        radius: 10
        color: Theme.primary
        Text {
            id: countLabel
            anchors.centerIn: parent
            text: row.countText
            textFormat: Text.PlainText
            color: "white"
            font.pixelSize: 11
        }
    }
    MouseArea {
        anchors.fill: parent
        onClicked: row.clicked(row.roomId)
    }
}
