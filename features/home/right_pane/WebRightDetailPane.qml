import QtQuick
import QtQuick.Controls
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Chat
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
        function onAllThreadsMarkedRead(count) {
            SnackBar.show(pane.feedbackContext, "✓ Đã đánh dấu " + count + " luồng thảo luận là đã đọc", 2000)
        }
    }
    Binding {
        target: pane.controller.threads
        property: "languageCode"
        value: L10n.languageCode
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
                       : pane.tab === "threads" ? threadsContent
                       : null
    }

    Component {
        id: threadsHeader
        RightPaneThreadsHeader {
            threads: pane.controller.threads
            onMarkAllReadRequested: pane.controller.markAllThreadsRead()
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
        id: threadsContent
        RightPaneThreadsTab { threads: pane.controller.threads }
    }
    Component {
        id: pinnedContent
        RightPanePinnedTab { pinned: pane.controller.pinned }
    }
    Component {
        id: searchContent
        RightPaneSearchTab {
            search: pane.controller.search
            threads: pane.controller.threads
            onTabChangeRequested: tab => pane.controller.tabChangeRequested(tab)
        }
    }
}
