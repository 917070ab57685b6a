import QtQuick
import QtQuick.Controls
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Social

// The wide posts tab: the 350 px column beside the posts, every card built
// (the first ones with the column, the rest right after), with its pictures
// only while near the view.
Item {
    id: block

    required property var wall
    property var entries
    // The part of the block in view, in its own coordinates: the cards keep
    // their pictures only within `pictureMargin` of it.
    property real viewTop: 0
    property real viewHeight: height
    readonly property real pictureMargin: 600
    // The cards made together with the column, more than a window shows.
    readonly property int firstCards: 6

    signal composerRequested(string action)
    signal photoOpened(string source)
    signal tabRequested(int index)
    signal groupOpened(var group)

    implicitHeight: 16 + Math.max(side.implicitHeight, posts.implicitHeight) + 40

    Component.onDestruction: block.wall.releasePostCards()

    WallDesktopSide {
        id: side
        x: 24
        y: 16
        width: 350
        wall: block.wall
        entries: block.entries
        onPhotoOpened: source => block.photoOpened(source)
        onTabRequested: index => block.tabRequested(index)
        onGroupOpened: group => block.groupOpened(group)
    }

    Column {
        id: posts
        objectName: "wallDesktopPosts"
        x: side.x + side.width + 18
        y: 16
        width: block.width - x - 24
        spacing: 12

        SocialPasteDropZone {
            visible: block.wall.isMe
            width: parent.width
            WallComposerCard {
                width: posts.width
                wide: true
                wall: block.wall
                onComposerRequested: action => block.composerRequested(action)
            }
        }
        Repeater {
            model: block.wall.wallPostIds
            // Every card of the column is made, whether near the view or not: the first
            // screenful with the column, the others in the frames after it, so that the
            // wall draws its first cards without waiting for hundreds more.
            Loader {
                id: slot
                required property string modelData
                required property int index
                width: posts.width
                asynchronous: index >= block.firstCards
                sourceComponent: PostCard {
                    width: slot.width
                    postId: slot.modelData
                    hostKey: "profile_post_desktop_"
                    // Every card is made at 0 and placed later: before that it is not near.
                    holdsPictures: (slot.index === 0 || slot.y > 0)
                                   && posts.y + slot.y + height > block.viewTop - block.pictureMargin
                                   && posts.y + slot.y < block.viewTop + block.viewHeight + block.pictureMargin
                }
            }
        }
        WallCard {
            objectName: "wallDesktopPostsState"
            visible: block.wall.wallPostCount === 0
            width: parent.width
            padding: 24
            Item { width: 1; height: 32 }
            BusyIndicator {
                visible: block.wall.feedLoading
                running: visible
                anchors.horizontalCenter: parent.horizontalCenter
                width: 32
                height: 32
            }
            Text {
                objectName: "wallDesktopLoading"
                visible: block.wall.feedLoading
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: "Đang tải bài viết của " + block.wall.displayName + "..."
                textFormat: Text.PlainText
                color: Theme.textSecondary
            }
            Rectangle {
                visible: !block.wall.feedLoading
                anchors.horizontalCenter: parent.horizontalCenter
                width: 64
                height: 64
                radius: 32
                color: Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, 0.12)
                VeskaIcon { anchors.centerIn: parent; width: 30; height: 30; name: "dynamic_feed"; color: Theme.primary }
            }
            Text {
                objectName: "wallDesktopEmptyTitle"
                visible: !block.wall.feedLoading
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: block.wall.isMe ? "Bạn chưa có bài viết nào trên trang cá nhân"
                                      : block.wall.displayName + " chưa có bài viết công khai nào"
                textFormat: Text.PlainText
                color: Theme.textPrimary
                font.pixelSize: 16
                font.bold: true
            }
            Text {
                objectName: "wallDesktopEmptyLine"
                visible: !block.wall.feedLoading
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: block.wall.isMe ? "Hãy chia sẻ khoảnh khắc hoặc thông tin công việc đầu tiên với đồng nghiệp Orvex!"
                                      : "Các bài viết công khai hoặc bài viết chia sẻ bạn bè từ đồng nghiệp sẽ xuất hiện tại đây."
                textFormat: Text.PlainText
                color: Theme.textSecondary
                font.pixelSize: 13
            }
            WallButton {
                objectName: block.wall.isMe ? "wallFirstPost" : "wallRefresh"
                visible: !block.wall.feedLoading
                anchors.horizontalCenter: parent.horizontalCenter
                filled: block.wall.isMe
                iconName: block.wall.isMe ? "add" : "refresh"
                text: block.wall.isMe ? "Đăng bài viết đầu tiên" : "Làm mới tường cá nhân"
                onClicked: block.wall.isMe ? block.composerRequested("") : block.wall.refreshWall()
            }
            Item { width: 1; height: 32 }
        }
    }
}
