import QtQuick
import QtQuick.Controls
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Social
import Tessaly.Profile

// The social profile wall of one user: the header card, the tab bar that
// stays at the top once scrolled to it, and the selected tab, centred at
// most 960 px wide, or 1120 px from a 900 px window on.
SnackBarHost {
    id: page
    objectName: "socialProfileScreen"

    // As the caller passes it; empty is the signed-in user.
    property string userId
    readonly property alias wall: controller
    readonly property bool wide: (Window.width > 0 ? Window.width : width) >= 900
    readonly property real contentWidth: Math.min(wide ? 1120 : 960, width)
    readonly property real contentX: (width - contentWidth) / 2
    // The header card and the tab bar: one card with side margins on the wide layout.
    readonly property real cardX: contentX + (wide ? 24 : 0)
    readonly property real cardWidth: contentWidth - (wide ? 48 : 0)
    // 0 posts, 1 photos, 2 friends or shared groups, 3 about.
    property int currentTab: 0

    function openComposer(action) {
        return CreatePostOpener.show(page, action ? {initialAction: action} : {})
    }
    function openViewer(entry) {
        viewer.show(controller.viewerSource(entry), false)
    }
    // A tile's picture: its file, or its homeserver media.
    function openPicture(source) {
        if (source.startsWith("file:"))
            viewer.show(source, true)
        else
            openViewer(source)
    }
    function openCover() {
        const kind = controller.coverKind
        if (kind === "picture")
            openViewer(controller.coverSource)
        else if (kind === "web" || kind === "file")
            viewer.show(controller.coverSource, true)
    }
    function openProfile(userId) {
        AppRouter.push("/social-profile/" + encodeURIComponent(userId))
    }
    function openGroupWall(group) {
        AppRouter.pushNamed("group-wall", {roomId: group.roomId}, {name: group.name, avatar: group.avatarUrl})
    }

    Rectangle { anchors.fill: parent; color: Theme.background; z: -1 }

    SocialProfileController {
        id: controller
        userId: page.userId
    }
    WallEntryPoints {
        id: wallEntries
        wall: controller
        host: page
    }

    ListView {
        id: list
        objectName: "wallList"
        anchors.fill: parent
        clip: true
        cacheBuffer: 600
        boundsBehavior: Flickable.DragOverBounds
        // The page stays at its top while the header grows (the profile
        // arrives), until the user scrolls it. Set directly: positioning at
        // the beginning goes by the first post's place, which the view moves
        // to keep it in sight as the header above it grows.
        property bool scrolled: false
        onMovementStarted: scrolled = true
        onOriginYChanged: if (!scrolled) contentY = originY
        model: page.currentTab === 0 ? (page.wide ? 1 : controller.wallPostIds)
             : page.currentTab === 1 ? Math.ceil(controller.wallMedia.length / 3)
             : page.currentTab === 2 ? people : 1
        // The friends, or the groups shared with another user: one line each,
        // a new list changing only the lines it changes.
        KeyedRows {
            id: people
            keyField: controller.isMe ? "userId" : "roomId"
            rows: page.currentTab !== 2 ? [] : controller.isMe ? controller.friends : controller.sharedGroups
        }

        header: Column {
            id: head
            readonly property real tabBarY: topPadding + card.height
            width: list.width
            topPadding: page.wide ? 16 : 0
            WallHeaderCard {
                id: card
                x: page.cardX
                width: page.cardWidth
                wall: controller
                entries: wallEntries
                wide: page.wide
                onAvatarOpened: page.openViewer(controller.avatarUrl)
                onComposerRequested: page.openComposer("")
            }
            Item { width: 1; height: tabs.height }
            Loader {
                x: page.contentX
                width: page.contentWidth
                active: page.currentTab === 0 && !page.wide && controller.isMe
                visible: active
                sourceComponent: WallComposerCard {
                    wall: controller
                    onComposerRequested: action => page.openComposer(action)
                }
            }
        }

        delegate: Loader {
            id: row
            required property int index
            required property var modelData
            x: page.contentX
            width: page.contentWidth
            sourceComponent: page.currentTab === 0 ? (page.wide ? widePosts : narrowPost)
                           : page.currentTab === 1 ? photoRow
                           : page.currentTab === 2 ? (controller.isMe ? friendRow : groupRow) : aboutTab
            Component {
                id: narrowPost
                PostCard {
                    postId: row.modelData
                    hostKey: "profile_post_"
                }
            }
            Component {
                id: photoRow
                WallPhotoRow {
                    media: controller.wallMedia
                    first: row.index * 3
                    onOpened: source => page.openPicture(source)
                }
            }
            Component {
                id: friendRow
                WallFriendRow {
                    friend: row.modelData
                    first: row.index === 0
                    onProfileRequested: userId => page.openProfile(userId)
                }
            }
            Component {
                id: groupRow
                WallGroupRow {
                    group: row.modelData
                    first: row.index === 0
                    onWallRequested: group => page.openGroupWall(group)
                }
            }
        }

        footer: Column {
            width: list.width
            WallPostsState {
                x: page.contentX
                width: page.contentWidth
                visible: page.currentTab === 0 && !page.wide && controller.wallPostCount === 0
                wall: controller
            }
            WallEmptyTab {
                objectName: "wallNoPhotos"
                visible: page.currentTab === 1 && controller.wallMedia.length === 0
                width: parent.width
                iconName: "image"
                text: "Chưa có hình ảnh nào trên trang cá nhân"
            }
            Column {
                x: page.contentX
                width: page.contentWidth
                visible: page.currentTab === 2 && people.count === 0
                topPadding: 12
                spacing: 8
                WallEmptyTab {
                    objectName: controller.isMe ? "wallNoFriends" : "wallNoGroups"
                    width: parent.width
                    iconName: controller.isMe ? "group" : "groups"
                    text: controller.isMe ? "Chưa có danh bạ bạn bè trên Tessaly" : "Chưa có nhóm trò chuyện chung nào"
                }
                WallButton {
                    visible: controller.isMe
                    anchors.horizontalCenter: parent.horizontalCenter
                    iconName: "person_add"
                    text: "Tìm bạn bè & Tin nhắn mới"
                    onClicked: AppRouter.push("/contacts")
                }
            }
            Item { width: 1; height: 60 }
        }
    }

    WallTabBar {
        id: tabs
        objectName: "wallTabBar"
        x: page.cardX
        width: page.cardWidth
        y: list.headerItem ? Math.max(0, list.headerItem.y + list.headerItem.tabBarY - list.contentY) : 0
        z: 2
        isMe: controller.isMe
        wide: page.wide
        currentIndex: page.currentTab
        onSelected: index => page.currentTab = index
    }

    Component {
        id: widePosts
        WallDesktopPosts {
            wall: controller
            entries: wallEntries
            // Its delegate's place in the list.
            viewTop: list.contentY - (parent ? parent.y : 0)
            viewHeight: list.height
            onComposerRequested: action => page.openComposer(action)
            onPhotoOpened: source => page.openPicture(source)
            onTabRequested: index => page.currentTab = index
            onGroupOpened: group => AppRouter.push(group.chatPath)
        }
    }
    Component {
        id: aboutTab
        WallAboutTab {
            wall: controller
            entries: wallEntries
        }
    }

    WallImageViewer {
        id: viewer
    }
}
