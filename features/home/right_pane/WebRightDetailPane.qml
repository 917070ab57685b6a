import QtQuick
import QtQuick.Controls
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Home

// The right detail pane beside the frame's room: the header of the tab the
// frame shows, a divider and the tab's content. The frame owns the tab; the
// pane asks it for changes through its signals.
Item {
    id: pane
    objectName: "webRightDetailPane"

    property string roomId
    // "threads", "roomInfo", "pinned" or "search".
    property string tab
    property string activeThreadRootId
    property string threadTargetEventId
    property string threadSearchText
    // WebRightDetailPaneController, or a test's own.
    property var controller: ownController
    // Where the tabs' snack bars show; one that outlives the pane says a leave's outcome.
    property Item feedbackContext: pane

    signal tabChangeRequested(string tab)
    signal closeRequested()
    signal roomLeft()

    implicitWidth: 380

    WebRightDetailPaneController {
        id: ownController
        roomId: pane.roomId
        tab: pane.tab
        activeThreadRootId: pane.activeThreadRootId
        threadTargetEventId: pane.threadTargetEventId
        threadSearchText: pane.threadSearchText
    }
    Connections {
        target: pane.controller
        function onTabChangeRequested(tab) { pane.tabChangeRequested(tab) }
        function onCloseRequested() { pane.closeRequested() }
        function onRoomLeft() { pane.roomLeft() }
    }
    Connections {
        target: pane.controller.threads
        function onAllMarkedRead(count) {
            SnackBar.show(pane.feedbackContext, "✓ Đã đánh dấu " + count + " luồng thảo luận là đã đọc", 2000)
        }
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.surface
    }
    Loader {
        id: header
        objectName: "rightPaneHeader"
        width: parent.width
        sourceComponent: pane.tab === "threads" ? threadsHeader : tabHeader
    }
    Rectangle {
        id: divider
        y: header.height
        width: parent.width
        height: 1
        color: Theme.border
    }
    Loader {
        objectName: "rightPaneContent"
        y: divider.y + 1
        width: parent.width
        height: parent.height - y
        sourceComponent: pane.tab === "roomInfo" ? roomInfoContent
                       : pane.tab === "pinned" ? pinnedContent
                       : pane.tab === "search" ? searchContent
                       : pane.tab === "threads" ? (pane.controller.threads.threadOpen ? openThreadContent
                                                                                       : threadListContent)
                       : null
    }

    Component {
        id: threadsHeader
        RightPaneThreadsHeader {
            threads: pane.controller.threads
            onCloseRequested: pane.controller.closeRequested()
        }
    }
    Component {
        id: tabHeader
        RightPaneTabHeader {
            icon: pane.tab === "roomInfo" ? "info_outline" : pane.tab === "pinned" ? "push_pin" : "search"
            title: pane.tab === "roomInfo" ? pane.controller.roomInfoTitle
                 : pane.tab === "pinned" ? "Tin nhắn đã ghim" : "Tìm kiếm trong phòng"
            onCloseRequested: pane.controller.closeRequested()
        }
    }

    // The tabs' contents.
    Component {
        id: roomInfoContent
        RoomInfoTab {
            controller: pane.controller
            feedbackContext: pane.feedbackContext
        }
    }
    Component {
        id: threadListContent
        Item {}
    }
    Component {
        id: openThreadContent
        Item {}
    }
    Component {
        id: pinnedContent
        Item {}
    }
    Component {
        id: searchContent
        Item {}
    }
}
