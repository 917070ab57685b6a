import QtQuick
import Tessaly.App
import Tessaly.Widgets

// One line of another user's shared groups: a group, with its chat and its
// wall. The first line keeps the tab's space above it.
Item {
    id: line

    required property var group
    property bool first

    signal wallRequested(var group)

    implicitHeight: row.y + row.height + 8

    WallListRow {
        id: row
        objectName: "wallGroup_" + line.group.roomId
        y: line.first ? 12 : 0
        width: line.width
        avatarUrl: line.group.avatarUrl
        name: line.group.name
        detail: line.group.memberCount + " thành viên"
        onTapped: AppRouter.push(line.group.chatPath)
        WallIconButton {
            objectName: "groupChat"
            size: 36
            accent: Theme.primary
            iconName: "forum"
            tip: "Mở phòng chat nhóm"
            onClicked: AppRouter.push(line.group.chatPath)
        }
        WallButton {
            objectName: "groupWall"
            implicitHeight: 36
            text: "Tường nhóm"
            onClicked: line.wallRequested(line.group)
        }
    }
}
