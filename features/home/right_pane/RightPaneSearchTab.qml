import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Chat
import Tessaly.Home

// The pane's search tab: the field and the room's message search results. A
// hit in a thread opens that thread in the pane's threads tab at the hit;
// any other shows in the chat with the matches highlighted.
Item {
    id: tab
    objectName: "paneSearchTab"

    required property PaneRoomSearch search
    required property PaneThreads threads
    // Asks the pane's frame for another tab.
    signal tabChangeRequested(string tab)

    ColumnLayout {
        anchors.fill: parent
        spacing: 0
        ChatTextField {
            id: field
            objectName: "paneSearchField"
            Layout.fillWidth: true
            Layout.margins: 12
            leftPadding: 36
            placeholderText: "Tìm kiếm trong cuộc trò chuyện..."
            text: tab.search.text
            onTextEdited: tab.search.text = text
            VeskaIcon { x: 10; anchors.verticalCenter: parent.verticalCenter; name: "search"; width: 18; height: 18; color: Theme.textSecondary }
        }
        Repeater {
            // A list with fresh state for every room.
            model: ["room-search-" + tab.search.roomId]
            delegate: MessageSearchResults {
                Layout.fillWidth: true
                Layout.fillHeight: true
                query: tab.search.query
                roomId: tab.search.roomId
                limit: 30
                onResult: hit => {
                    if (tab.threads.openSearchHit(hit, tab.search.query))
                        tab.tabChangeRequested("threads")
                }
            }
        }
    }
}
