import QtQuick
import QtQuick.Controls
import Tessaly.App
import Tessaly.Widgets

// One tab of the requests page: progress, the error, the empty state or the
// cards, pulled down to load again.
Item {
    id: page

    property int status
    property string errorText
    property var requests: []
    property bool received
    property string emptyIcon
    property string emptyText
    signal refreshRequested()
    signal acceptRequested(string requestId)
    signal rejectRequested(string requestId)

    BusyIndicator {
        anchors.centerIn: parent
        visible: page.status === 0
        running: visible
    }
    Text {
        objectName: "requestsError"
        anchors.centerIn: parent
        width: parent.width - 48
        visible: page.status === 1
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: "Lỗi: " + page.errorText
        textFormat: Text.PlainText
        color: Theme.error
        font.family: Theme.fontFamily
        font.pixelSize: 15
    }
    FriendsEmptyState {
        objectName: "requestsEmpty"
        anchors.centerIn: parent
        visible: page.status === 2 && page.requests.length === 0
        iconName: page.emptyIcon
        text: page.emptyText
    }
    ListView {
        objectName: "requestsList"
        anchors.fill: parent
        visible: page.status === 2 && page.requests.length > 0
        clip: true
        model: page.requests
        // Pulling the list down loads it again.
        onDragEnded: if (contentY < -72) page.refreshRequested()
        delegate: FriendRequestCard {
            required property var modelData
            objectName: "request_" + modelData.id
            width: ListView.view.width
            received: page.received
            name: modelData.name
            avatarUrl: modelData.avatarUrl
            message: modelData.message
            timeText: modelData.timeText
            onAcceptRequested: page.acceptRequested(modelData.id)
            onRejectRequested: page.rejectRequested(modelData.id)
        }
    }
}
