import QtQuick
import QtQuick.Controls
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Social

// The company social network's home: the company feed's invitation, the
// quick composer, the stories, the filters with the sort, the pages or
// groups strip and the posts, at most 720 px wide and centred.
SnackBarHost {
    id: screen
    objectName: "feedScreen"

    readonly property FeedScreenController controller: feed
    readonly property StoryViewer storyViewer: viewer
    readonly property bool narrowWindow: Window.width < 768
    readonly property real contentWidth: Math.min(720, list.width - 24)

    // The sheets live in this module: each is made over this screen, opens
    // itself, shows its messages here and ends itself once closed.
    function openSheet(name, properties) {
        const component = Qt.createComponent("qrc:/qt/qml/Tessaly/Social/screens/" + name + ".qml")
        return component.status === Component.Ready ? component.createObject(screen, properties || {}) : null
    }
    function openDirectory(tab) {
        const sheet = openSheet("FeedDirectorySheet", {initialTab: tab})
        if (!sheet)
            return
        sheet.profileRequested.connect(userId => AppRouter.push("/social-profile/" + encodeURIComponent(userId)))
        sheet.wallRequested.connect((roomId, name, avatarUrl) => screen.openWall(roomId, name, avatarUrl, true))
        sheet.createPageRequested.connect(() => screen.openCreatePage())
    }
    function openCreatePage() {
        const sheet = openSheet("CreateSocialPageSheet", {})
        if (sheet)
            sheet.pageCreated.connect((roomId, name) => {
                feed.reloadStrips()
                screen.openWall(roomId, name, "", true)
            })
    }
    function openStoryStudio() { openSheet("StoryStudioSheet", {}) }
    function openComposer(initialAction) {
        return CreatePostOpener.show(screen, initialAction === "" ? {} : {initialAction: initialAction})
    }
    // A page's wall may change the pages: they are read again once it closed.
    property int pagesReadAfterDepth: -1
    function openWall(roomId, name, avatarUrl, readPagesAfter) {
        pagesReadAfterDepth = readPagesAfter ? AppRouter.depth : -1
        AppRouter.pushNamed("group-wall", {roomId: roomId}, {name: name, avatar: avatarUrl})
    }
    Connections {
        target: AppRouter
        function onChanged() {
            if (screen.pagesReadAfterDepth >= 0 && AppRouter.depth <= screen.pagesReadAfterDepth) {
                screen.pagesReadAfterDepth = -1
                feed.reloadStrips()
            }
        }
    }
    function pullToRefresh() { feed.pullToRefresh() }

    Rectangle { anchors.fill: parent; color: Theme.background; z: -1 }

    FeedScreenController {
        id: feed
        view: screen
        languageCode: L10n.languageCode
    }

    FeedAppBar {
        id: bar
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        controller: feed
        onDirectoryRequested: screen.openDirectory(0)
        onStoryStudioRequested: screen.openStoryStudio()
        onOptionsRequested: anchor => options.popup(anchor, 0, anchor.height)
    }
    FeedOptionsMenu {
        id: options
        objectName: "feedOptionsMenu"
        controller: feed
        onCreatePageRequested: screen.openCreatePage()
    }

    BusyIndicator {
        objectName: "feedRefreshing"
        anchors.top: bar.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        z: 2
        visible: feed.refreshing
        running: visible
    }

    ListView {
        id: list
        objectName: "feedList"
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: bottomNav.top
        clip: true
        spacing: 12
        cacheBuffer: 400
        // The list can be pulled even when its content is short.
        boundsBehavior: Flickable.DragOverBounds
        onDragEnded: if (verticalOvershoot < -64) screen.pullToRefresh()
        model: feed.posts

        header: Column {
            objectName: "feedHeader"
            x: (list.width - width) / 2
            width: screen.contentWidth
            topPadding: 12
            bottomPadding: 12
            spacing: 12
            FeedOptInBanner {
                objectName: "feedOptInBanner"
                width: parent.width
                visible: feed.showsOptInBanner
                controller: feed
            }
            FeedQuickComposer {
                objectName: "feedQuickComposer"
                width: parent.width
                controller: feed
                onComposerRequested: action => screen.openComposer(action)
                onCreatePageRequested: screen.openCreatePage()
            }
            StoriesBar {
                objectName: "feedStoriesBar"
                width: parent.width
                height: 184
                controller: feed
                onCreateRequested: screen.openStoryStudio()
                onGroupOpened: index => viewer.show(feed.openStoryGroup(index))
            }
            FeedFilterTabs {
                objectName: "feedFilterTabs"
                width: parent.width
                controller: feed
            }
            SocialPagesStrip {
                objectName: "feedPagesStrip"
                width: parent.width
                visible: feed.showsPagesStrip
                pages: feed.pages
                onDiscoverRequested: screen.openDirectory(1)
                onCreateRequested: screen.openCreatePage()
                onPageOpened: page => screen.openWall(page.roomId, page.name, page.avatarUrl, true)
            }
            JoinedGroupsStrip {
                objectName: "feedGroupsStrip"
                width: parent.width
                visible: feed.showsGroupsStrip && groups.length > 0
                groups: feed.groups
                onAllRequested: screen.openDirectory(2)
                onGroupOpened: group => screen.openWall(group.roomId, group.name, group.avatarUrl, false)
            }
        }
        delegate: PostCard {
            objectName: "post_" + postId
            x: (list.width - width) / 2
            width: screen.contentWidth
        }
        footer: Column {
            x: (list.width - width) / 2
            width: screen.contentWidth
            topPadding: 12
            spacing: 16
            Repeater {
                model: feed.bodyMode === FeedScreenController.Placeholders ? 3 : 0
                PostItemSkeleton {
                    required property int index
                    objectName: "feedPlaceholder_" + index
                }
            }
            FeedEmptyState {
                objectName: "feedEmptyState"
                width: parent.width
                visible: feed.bodyMode === FeedScreenController.Empty
                onWriteRequested: screen.openComposer("")
            }
            Item { width: 1; height: 24 }
        }
    }

    StoryViewer {
        id: viewer
        objectName: "storyViewer"
    }

    Loader {
        id: bottomNav
        objectName: "feedBottomNav"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: active ? 60 : 0
        active: screen.narrowWindow
        // The home feature's bar, by its address: features do not link each
        // other. Made only once the window is narrow: a Loader makes what it
        // is given even while inactive.
        function load() {
            if (active && !item)
                setSource("qrc:/qt/qml/Tessaly/Home/navigation/VeskaBottomNav.qml", {currentIndex: 2})
        }
        onActiveChanged: load()
        Component.onCompleted: load()
        Connections {
            target: bottomNav.item
            function onTap(index) { bottomNav.item.goToTab(index) }
        }
        onLoaded: item.visible = Qt.binding(() => bottomNav.active)
    }

    // The feed counts as seen once a frame showing it reached the screen.
    Connections {
        id: firstFrame
        target: screen.Window.window
        function onFrameSwapped() {
            firstFrame.enabled = false
            feed.appeared()
        }
    }
}
