import QtQuick
import QtQml.Models
import QtQuick.Controls
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Chat
import Tessaly.Home

// The content of the pane's threads tab: the thread list while no thread is
// open, the pane's own conversation for a thread opened from it, and the
// thread view (made afresh for each room and thread) when the thread was
// opened at an event.
Item {
    id: tab
    objectName: "paneThreadsTab"

    required property PaneThreads threads
    readonly property bool threadOpen: threads.activeRootId !== ""
    readonly property bool atTarget: threadOpen && threads.targetEventId !== ""
    // The thread view while one is shown at an event.
    readonly property var embeddedThread: embedded.object

    RightPaneThreadList {
        visible: !tab.threadOpen
        anchors.fill: parent
        threads: tab.threads
    }
    Loader {
        active: tab.threadOpen && !tab.atTarget
        anchors.fill: parent
        sourceComponent: RightPaneConversation { threads: tab.threads }
    }
    Item {
        id: host
        anchors.fill: parent
        Instantiator {
            id: embedded
            model: tab.atTarget ? [tab.threads.roomId + "-" + tab.threads.activeRootId] : []
            delegate: ThreadViewScreen {
                objectName: "paneEmbeddedThread"
                parent: host
                embedded: true
                modal: false
                dim: false
                closePolicy: Popup.NoAutoClose
                roomId: tab.threads.roomId
                rootEventId: tab.threads.activeRootId
                targetEventId: tab.threads.targetEventId
                searchQuery: tab.threads.searchText
                Component.onCompleted: open()
            }
        }
    }
}
