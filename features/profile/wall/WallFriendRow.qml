import QtQuick
import Tessaly.App
import Tessaly.Widgets

// One line of the own wall's friends: a direct-chat peer, with the chat and
// the peer's wall. The first line keeps the tab's space above it.
Item {
    id: line

    required property var friend
    property bool first

    signal profileRequested(string userId)

    implicitHeight: row.y + row.height + 8

    WallListRow {
        id: row
        objectName: "wallFriend_" + line.friend.userId
        y: line.first ? 12 : 0
        width: line.width
        avatarUrl: line.friend.avatarUrl
        name: line.friend.name
        detail: line.friend.shortId
        WallIconButton {
            objectName: "friendChat"
            size: 36
            accent: Theme.primary
            iconName: "chat_bubble_outline"
            onClicked: AppRouter.push(line.friend.chatPath)
        }
        WallButton {
            objectName: "friendWall"
            implicitHeight: 36
            text: "Trang cá nhân"
            onClicked: line.profileRequested(line.friend.userId)
        }
    }
}
