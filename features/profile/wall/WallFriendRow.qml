import QtQuick
import Tessaly.App
import Tessaly.Widgets

// The own wall's friends: one row per direct-chat peer, with the chat and the peer's wall.
Column {
    id: tab

    required property var wall

    signal profileRequested(string userId)

    topPadding: 12
    spacing: 8

    Repeater {
        model: tab.wall.friends
        WallListRow {
            id: friend
            required property var modelData
            objectName: "wallFriend_" + modelData.userId
            width: tab.width
            avatarUrl: modelData.avatarUrl
            name: modelData.name
            detail: modelData.shortId
            WallIconButton {
                objectName: "friendChat"
                size: 36
                accent: Theme.primary
                iconName: "chat_bubble_outline"
                onClicked: AppRouter.push(friend.modelData.chatPath)
            }
            WallButton {
                objectName: "friendWall"
                implicitHeight: 36
                text: "Trang cá nhân"
                onClicked: tab.profileRequested(friend.modelData.userId)
            }
        }
    }
    WallEmptyTab {
        objectName: "wallNoFriends"
        visible: tab.wall.friends.length === 0
        width: tab.width
        iconName: "group"
        text: "Chưa có danh bạ bạn bè trên Tessaly"
    }
    WallButton {
        visible: tab.wall.friends.length === 0
        anchors.horizontalCenter: parent.horizontalCenter
        iconName: "person_add"
        text: "Tìm bạn bè & Tin nhắn mới"
        onClicked: AppRouter.push("/contacts")
    }
}
