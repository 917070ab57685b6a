import QtQuick
import Tessaly.App
import Tessaly.Widgets

// Another user's shared groups: one row per group, with its chat and its wall.
Column {
    id: tab

    required property var wall

    signal wallRequested(var group)

    topPadding: 12
    spacing: 8

    Repeater {
        model: tab.wall.sharedGroups
        WallListRow {
            id: group
            required property var modelData
            objectName: "wallGroup_" + modelData.roomId
            width: tab.width
            avatarUrl: modelData.avatarUrl
            name: modelData.name
            detail: modelData.memberCount + " thành viên"
            onTapped: AppRouter.push(modelData.chatPath)
            WallIconButton {
                objectName: "groupChat"
                size: 36
                accent: Theme.primary
                iconName: "forum"
                tip: "Mở phòng chat nhóm"
                onClicked: AppRouter.push(group.modelData.chatPath)
            }
            WallButton {
                objectName: "groupWall"
                implicitHeight: 36
                text: "Tường nhóm"
                onClicked: tab.wallRequested(group.modelData)
            }
        }
    }
    WallEmptyTab {
        objectName: "wallNoGroups"
        visible: tab.wall.sharedGroups.length === 0
        width: tab.width
        iconName: "groups"
        text: "Chưa có nhóm trò chuyện chung nào"
    }
}
