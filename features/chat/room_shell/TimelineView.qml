import QtQuick
import QtQuick.Controls
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Chat

// The room's list, newest at the bottom: pending uploads, messages with their
// separators, and the history row at the top; or the loading, empty and
// error views.
Item {
    id: view
    objectName: "timelineView"
    property var model
    // "list", "loading", "empty" or "error".
    property string listState: "loading"
    property string errorText
    property bool loadingOlder: false
    property bool compact: false
    property string flashEventId
    property string selectedEventId
    property string flashQuery
    property bool isGroup: false
    property string roomId
    property bool quickReactionsEnabled: true
    // The offset from the newest end to bring the list back to once it has
    // rows; -1 for none. restoreDone answers it.
    property real restoreOffset: -1
    // How far the list is pulled past its oldest end to load older history.
    readonly property real pullDistance: 32
    // How far one notch of a mouse wheel moves the list: a row or so, and
    // further at every notch of a brisk spin, up to wheelSpinSteps steps, so
    // that a spin runs through a long history while a notch at a time reads.
    readonly property real wheelStep: 120
    readonly property real wheelSpinSteps: 4
    // Notches less than this far apart, in one direction, make a spin.
    property int wheelSpinMs: 200
    // True while a notch moves the list: the user's own move.
    property bool wheelTurning: false

    signal loadOlderRequested()
    signal retryRequested()
    // Offset from the newest end and the largest offset, on every scroll;
    // moving while the user drags, flicks or turns the wheel.
    signal scrolled(real offset, real maxOffset, bool moving)
    signal replyRequested(string eventId)
    signal repliedTapped(string eventId)
    signal threadRequested(string eventId)
    signal messageTapped(string eventId)
    signal retryUploadRequested(string rowKey)
    signal cancelUploadRequested(string rowKey)
    signal restoreDone()
    // What the bubbles ask for; the row's signals of the same names.
    signal optionsRequested(string eventId)
    signal contextMenuRequested(string eventId, real x, real y)
    signal reactionToggled(string eventId, string key)
    signal reactionUsersRequested(string eventId, var reactions)
    signal readReceiptsRequested(string eventId)
    signal profileRequested(string userId, string displayName, string avatarUrl)
    signal downloadRequested(string eventId, string fileName, string mediaUrl)
    signal aiRequested(string eventId, string fileName)
    signal mediaViewerRequested(string eventId, string fileName)
    signal keyRequested(string eventId)
    signal identityChangeAcknowledged(string userId)
    signal linkRequested(url link)
    signal retrySendRequested(string eventId)
    signal createTaskRequested(string text)
    signal callBackRequested(bool video)

    readonly property real offsetFromNewest: list.originY + list.contentHeight - list.contentY - list.height
    readonly property real maxOffset: Math.max(0, list.contentHeight - list.height)

    function restoreScroll() {
        if (restoreOffset <= 0 || listState !== "list" || list.count < 2)
            return
        list.contentY = list.originY + list.contentHeight - list.height - Math.min(restoreOffset, maxOffset)
        restoreDone()
    }
    // A timer of the view rather than Qt.callLater: a call queued for a
    // view that is gone by then must not run.
    Timer {
        id: restoreLater
        interval: 0
        onTriggered: view.restoreScroll()
    }
    onRestoreOffsetChanged: restoreLater.restart()
    Component.onCompleted: restoreLater.restart()
    onListStateChanged: restoreLater.restart()

    // A send retry of the message ended.
    function retryEnded(eventId, sent) {
        const item = list.itemAtIndex(view.model ? view.model.indexOfKey(eventId) : -1)
        if (item && item.row)
            item.row.retryEnded(sent)
    }

    // The row whose top is the highest inside the view, with its distance
    // from the view's top, while the rows change under a scrolled list.
    property var anchorItem: null
    property real anchorTop: 0
    // Where the list was left by the last correction.
    property real anchorContentY: 0
    function captureAnchor() {
        anchorWatch.stop()
        anchorItem = null
        if (listState !== "list" || offsetFromNewest <= 1 || list.height <= 0)
            return
        let best = null
        const rows = list.contentItem.children
        for (let i = 0; i < rows.length; ++i) {
            const child = rows[i]
            const top = child.y - list.contentY
            if (child.visible && child.height > 0 && top >= 0 && top < list.height && (!best || child.y < best.y))
                best = child
        }
        anchorItem = best
        anchorTop = best ? best.y - list.contentY : 0
    }
    // The rows go on laying themselves out for a moment (their text and
    // columns settle in the next frame): the row is followed that long.
    function restoreAnchor() {
        if (!anchorItem)
            return
        list.forceLayout()
        correctAnchor()
        anchorWatch.restart()
    }
    function correctAnchor() {
        const item = anchorItem
        if (!item || !item.parent) {
            anchorItem = null
            return
        }
        const shift = (item.y - list.contentY) - anchorTop
        if (Math.abs(shift) > 0.5)
            moveListBy(shift)
        anchorContentY = list.contentY
    }
    // Moves the list at once, no further than its ends.
    function moveListBy(distance) {
        const lowest = list.originY - list.topMargin
        const highest = Math.max(lowest, list.originY + list.contentHeight + list.bottomMargin - list.height)
        list.contentY = Math.min(highest, Math.max(lowest, list.contentY + distance))
    }
    Timer {
        id: anchorWatch
        interval: 250
        onTriggered: view.anchorItem = null
    }
    Connections {
        target: view.anchorItem
        enabled: anchorWatch.running
        function onYChanged() {
            // The user scrolled meanwhile: their place wins.
            if (Math.abs(list.contentY - view.anchorContentY) > 1)
                view.anchorItem = null
            else
                view.correctAnchor()
        }
    }

    function scrollToNewest() {
        list.positionViewAtBeginning()
    }
    // Whether the row is drawn in view afterwards.
    function showRow(row) {
        if (row < 0 || row >= list.count)
            return false
        list.positionViewAtIndex(row, ListView.Center)
        list.forceLayout()
        const item = list.itemAtIndex(row)
        return item !== null && item.y + item.height > list.contentY && item.y < list.contentY + list.height
    }

    ListView {
        id: list
        objectName: "timelineList"
        anchors.fill: parent
        // The rows prepared beyond the viewport would draw over the header and the composer.
        clip: true
        visible: view.listState === "list"
        model: view.model
        verticalLayoutDirection: ListView.BottomToTop
        // 1,800 px of rows are prepared beyond the viewport once the first
        // rows are drawn: opening a room makes the rows in view alone. The
        // first frame swapped after the rows came may be one begun before.
        cacheBuffer: framesWithRows > 1 ? 1800 : 0
        property int framesWithRows: 0
        Connections {
            target: list.Window.window
            enabled: list.framesWithRows < 2 && list.count > 1
            function onFrameSwapped() {
                if (++list.framesWithRows < 2)
                    list.Window.window.update()
            }
        }
        boundsBehavior: Flickable.DragOverBounds
        leftMargin: 16
        rightMargin: 16
        topMargin: view.compact ? 8 : 16
        bottomMargin: view.compact ? 8 : 16
        onContentYChanged: view.scrolled(view.offsetFromNewest, view.maxOffset, list.moving || view.wheelTurning)
        onCountChanged: restoreLater.restart()
        // Pulled past the oldest end (the top) and let go: older history.
        property bool pulled: false
        onVerticalOvershootChanged: if (dragging && verticalOvershoot <= -view.pullDistance) pulled = true
        onDraggingChanged: {
            if (!dragging && pulled) {
                pulled = false
                view.loadOlderRequested()
            }
        }

        // A mouse wheel moves the list at once, by the steps above, and stops
        // at its ends; Qt's own handling flicks it, so how far a notch goes
        // depends on the frames drawn meanwhile.
        WheelHandler {
            acceptedDevices: PointerDevice.Mouse
            // The notches of the spin so far, and the last one's time and direction.
            property int spin: 0
            property double lastAt: 0
            property int lastAngle: 0
            onWheel: event => {
                const angle = event.angleDelta.y
                const now = Date.now()
                spin = now - lastAt < view.wheelSpinMs && angle * lastAngle > 0 ? spin + 1 : 0
                lastAt = now
                lastAngle = angle
                view.wheelTurning = true
                view.moveListBy(-angle / 120 * view.wheelStep * Math.min(view.wheelSpinSteps, 1 + spin / 10))
                view.wheelTurning = false
            }
        }

        delegate: Item {
            id: slot
            required property int index
            required property string rowKind
            required property string rowKey
            required property string eventId
            required property string senderId
            required property string senderName
            required property string senderAvatar
            required property bool isMe
            required property string body
            required property bool edited
            required property string rowType
            required property string contentKind
            required property bool bigEmoji
            required property bool showTime
            required property bool swipeToReply
            required property real topSpacing
            required property real bottomSpacing
            required property var corners
            required property bool firstInGroup
            required property bool lastInGroup
            required property string separatorText
            required property string timeText
            required property string fullTime
            required property var readers
            required property string repliedSender
            required property string repliedText
            required property string noticeKind
            required property string fileName
            required property string status
            required property int threadReplyCount
            required property var pending
            required property var bubble
            readonly property Item row: rowKind === "message" ? loader.item : null

            objectName: "timelineRow_" + rowKey
            width: ListView.view.width - ListView.view.leftMargin - ListView.view.rightMargin
            height: loader.item ? loader.item.implicitHeight : 0

            Loader {
                id: loader
                width: parent.width
                sourceComponent: slot.rowKind === "message" ? messageRow
                               : slot.rowKind === "pending" ? pendingRow : historyRow
            }
            Component {
                id: messageRow
                MessageRow {
                    rowKey: slot.rowKey
                    eventId: slot.eventId
                    senderId: slot.senderId
                    senderName: slot.senderName
                    senderAvatar: slot.senderAvatar
                    isMe: slot.isMe
                    body: slot.body
                    edited: slot.edited
                    rowType: slot.rowType
                    contentKind: slot.contentKind
                    bigEmoji: slot.bigEmoji
                    showTime: slot.showTime
                    swipeToReply: slot.swipeToReply
                    topSpacing: slot.topSpacing
                    bottomSpacing: slot.bottomSpacing
                    corners: slot.corners
                    firstInGroup: slot.firstInGroup
                    lastInGroup: slot.lastInGroup
                    separatorText: slot.separatorText
                    timeText: slot.timeText
                    fullTime: slot.fullTime
                    readers: slot.readers
                    repliedSender: slot.repliedSender
                    repliedText: slot.repliedText
                    noticeKind: slot.noticeKind
                    fileName: slot.fileName
                    status: slot.status
                    threadReplyCount: slot.threadReplyCount
                    bubble: slot.bubble || ({})
                    isGroup: view.isGroup
                    roomId: view.roomId
                    highlightQuery: view.flashQuery
                    quickReactionsEnabled: view.quickReactionsEnabled
                    flashed: view.flashEventId !== "" && view.flashEventId === slot.eventId
                    selected: view.selectedEventId !== "" && view.selectedEventId === slot.eventId
                    onReplyRequested: eventId => view.replyRequested(eventId)
                    onRepliedTapped: eventId => view.repliedTapped(eventId)
                    onThreadRequested: eventId => view.threadRequested(eventId)
                    onTapped: eventId => view.messageTapped(eventId)
                    onOptionsRequested: eventId => view.optionsRequested(eventId)
                    onContextMenuRequested: (eventId, x, y) => view.contextMenuRequested(eventId, x, y)
                    onReactionToggled: (eventId, key) => view.reactionToggled(eventId, key)
                    onReactionUsersRequested: (eventId, reactions) => view.reactionUsersRequested(eventId, reactions)
                    onReadReceiptsRequested: eventId => view.readReceiptsRequested(eventId)
                    onProfileRequested: (userId, name, avatar) => view.profileRequested(userId, name, avatar)
                    onDownloadRequested: (eventId, name, url) => view.downloadRequested(eventId, name, url)
                    onAiRequested: (eventId, name) => view.aiRequested(eventId, name)
                    onMediaViewerRequested: (eventId, name) => view.mediaViewerRequested(eventId, name)
                    onKeyRequested: eventId => view.keyRequested(eventId)
                    onIdentityChangeAcknowledged: userId => view.identityChangeAcknowledged(userId)
                    onLinkRequested: link => view.linkRequested(link)
                    onRetrySendRequested: eventId => view.retrySendRequested(eventId)
                    onCreateTaskRequested: text => view.createTaskRequested(text)
                    onCallBackRequested: video => view.callBackRequested(video)
                }
            }
            Component {
                id: pendingRow
                PendingMediaBubble {
                    rowKey: slot.rowKey
                    pending: slot.pending || ({})
                    onRetryRequested: key => view.retryUploadRequested(key)
                    onCancelRequested: key => view.cancelUploadRequested(key)
                }
            }
            Component {
                id: historyRow
                TimelineHistoryRow {
                    loading: view.loadingOlder
                    onLoadRequested: view.loadOlderRequested()
                }
            }
        }
    }

    Rectangle {
        objectName: "pullIndicator"
        anchors.horizontalCenter: parent.horizontalCenter
        y: Math.min(-list.verticalOvershoot, view.pullDistance) - height
        visible: list.visible && list.verticalOvershoot < 0
        width: 32
        height: 32
        radius: 16
        color: Theme.surface
        border.color: Theme.primary
        border.width: list.pulled ? 3 : 1
        BusyIndicator {
            anchors.fill: parent
            anchors.margins: 4
            running: parent.visible && (list.pulled || view.loadingOlder)
        }
    }
    BusyIndicator {
        objectName: "timelineLoading"
        anchors.centerIn: parent
        visible: view.listState === "loading"
        running: visible
    }
    Column {
        objectName: "timelineEmpty"
        anchors.centerIn: parent
        visible: view.listState === "empty"
        spacing: 8
        VeskaIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 48
            height: 48
            name: "chat_bubble_outline"
            color: Theme.textTertiary
        }
        Text {
            text: "Chưa có tin nhắn"
            color: Theme.textSecondary
            font: Theme.bodyMedium
        }
    }
    Column {
        objectName: "timelineError"
        anchors.centerIn: parent
        width: Math.min(parent.width - 32, 420)
        visible: view.listState === "error"
        spacing: 8
        VeskaIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 48
            height: 48
            name: "error_outline"
            color: Theme.error
        }
        Text {
            objectName: "timelineErrorText"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: view.errorText
            textFormat: Text.PlainText
            color: Theme.textSecondary
            font: Theme.bodyMedium
        }
        Button {
            objectName: "timelineRetry"
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Thử lại"
            onClicked: view.retryRequested()
        }
    }
}
