import QtQuick
import Tessaly.App
import Tessaly.Widgets

// The wide posts tab's left column: about, the AI overview, the shared
// groups and the recent photos.
Column {
    id: side

    required property var wall
    property var entries

    signal photoOpened(string source)
    signal tabRequested(int index)
    signal groupOpened(var group)

    spacing: 16

    WallCard {
        objectName: "wallAboutCard"
        width: side.width
        Item {
            width: parent.width
            height: 32
            WallCardHeading {
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - (editContact.visible ? editContact.width : 0)
                iconName: "contacts_outline"
                text: "Giới thiệu & Liên hệ"
            }
            WallIconButton {
                id: editContact
                objectName: "wallAboutCardEdit"
                visible: side.wall.isMe
                anchors.right: parent.right
                size: 32
                accent: Theme.primary
                iconName: "notes"
                tip: "Chỉnh sửa thông tin cá nhân & liên hệ"
                onClicked: side.entries.editContact()
            }
        }
        Text {
            width: parent.width
            text: side.wall.bio
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: Theme.textPrimary
            font.pixelSize: 13
        }
        Rectangle { width: parent.width; height: 1; color: Theme.border }
        WallInfoRows {
            width: parent.width
            model: side.wall.aboutCardRows
        }
    }

    WallOverviewBox {
        objectName: "wallOverviewCard"
        width: side.width
        title: "TRỢ LÝ AI • TỔNG QUAN"
        text: side.wall.overviewParagraph
        showsOpeners: !side.wall.isMe
        onOpenersRequested: side.entries.aiSummary()
    }

    WallCard {
        objectName: "wallGroupsCard"
        visible: !side.wall.isMe && side.wall.sharedGroupCount > 0
        width: side.width
        WallCardHeading {
            objectName: "wallGroupsCardHeading"
            width: parent.width
            text: "Nhóm chung (" + side.wall.sharedGroupCount + ")"
            actionText: "Xem tất cả"
            onActionTriggered: side.tabRequested(2)
        }
        Repeater {
            model: side.wall.sharedGroups.slice(0, 3)
            WallListRow {
                required property var modelData
                width: parent.width
                avatarSize: 34
                border.width: 0
                avatarUrl: modelData.avatarUrl
                name: modelData.name
                detail: modelData.memberCount + " thành viên"
                onTapped: side.groupOpened(modelData)
            }
        }
    }

    WallCard {
        objectName: "wallRecentPhotos"
        visible: side.wall.wallMedia.length > 0
        width: side.width
        WallCardHeading {
            objectName: "wallRecentPhotosHeading"
            width: parent.width
            text: "Ảnh gần đây"
            actionText: "Xem tất cả"
            onActionTriggered: side.tabRequested(1)
        }
        Grid {
            id: recent
            columns: 2
            spacing: 6
            readonly property real tile: (parent.width - 6) / 2
            Repeater {
                model: side.wall.wallMedia.slice(0, 4)
                WallPhotoTile {
                    required property var modelData
                    required property int index
                    objectName: "wallRecentPhoto" + index
                    width: recent.tile
                    height: recent.tile
                    radius: 8
                    media: modelData
                    onOpened: source => side.photoOpened(source)
                }
            }
        }
    }
}
