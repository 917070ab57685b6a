import QtQuick
import QtQuick.Window
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Chat

// One message of the list: its separator, then a notice pill, a call row or
// a chat bubble with avatar, sender, content, time, quick reactions,
// reaction chips, thread and readers, and the swipe to reply.
Item {
    id: row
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
    required property var bubble
    property bool flashed: false
    property bool selected: false
    property bool isGroup: false
    property string roomId
    property string highlightQuery
    property bool quickReactionsEnabled: true

    signal replyRequested(string eventId)
    signal repliedTapped(string eventId)
    signal threadRequested(string eventId)
    signal tapped(string eventId)
    // The message's options: a long press or the quick row's more button.
    signal optionsRequested(string eventId)
    // A secondary click; the position is the pointer's on the screen.
    signal contextMenuRequested(string eventId, real x, real y)
    signal reactionToggled(string eventId, string key)
    signal reactionUsersRequested(string eventId, var reactions)
    signal readReceiptsRequested(string eventId)
    signal profileRequested(string userId, string displayName, string avatarUrl)
    signal downloadRequested(string eventId, string fileName, string mediaUrl)
    signal aiRequested(string eventId, string fileName)
    signal mediaViewerRequested(string eventId, string fileName)
    signal keyRequested(string eventId)
    // The action of an identity change notice.
    signal identityChangeAcknowledged(string userId)
    signal linkRequested(url link)
    signal retrySendRequested(string eventId)
    signal createTaskRequested(string text)
    signal callBackRequested(bool video)

    readonly property string kind: bubble.kind || "text"
    readonly property bool redacted: kind === "redacted"
    readonly property bool undecryptable: kind === "undecryptable"
    readonly property bool boxed: ["image", "video", "audio", "file", "forwardedFile", "undecryptable", "poll", "task"].indexOf(kind) >= 0
    readonly property var reactions: bubble.reactions || []
    // The window's width sets the bubble's limit, not the pane's.
    readonly property real windowWidth: Window.width > 0 ? Window.width : width
    readonly property real frameMaxWidth: Math.min(windowWidth <= 760 ? windowWidth : Math.min(windowWidth * 0.62, 620),
                                                   width - (showAvatarColumn ? 40 : 0) - (readers.length > 0 ? 70 : 0) - 8)
    readonly property real inset: boxed || (isMe && kind === "location") ? 4 : 12
    readonly property bool showAvatarColumn: !isMe && isGroup
    readonly property bool quickShown: quickReactionsEnabled && !redacted && (lastInGroup || selected)
    readonly property bool insetForQuick: !isMe && !undecryptable && quickReactionsEnabled
    // How far the bubble follows a horizontal drag, and whether it passed the trigger.
    property real shift: 0
    property bool triggered: false
    readonly property real swipeProgress: Math.min(1, Math.abs(shift) / 42)

    function senderColor(index) {
        return ["#2E7D32", "#8E24AA", Theme.primary, "#D84315", "#00838F", "#C2185B", "#4527A0", "#0288D1"][index] || "#2E7D32"
    }
    function retryEnded(sent) {
        if (bubbleLoader.item)
            bubbleLoader.item.retryEnded(sent)
    }

    implicitHeight: content.implicitHeight

    Column {
        id: content
        width: parent.width

        // What a row does not show is not made: a row is made each time it
        // scrolls into view, and the list's first frame waits for them all.
        Loader {
            width: parent.width
            active: row.separatorText.length > 0
            visible: active
            sourceComponent: DateSeparatorPill { text: row.separatorText }
        }
        Loader {
            width: parent.width
            active: row.rowType === "notice" && row.body.length > 0
            visible: active
            sourceComponent: NoticePill {
                text: row.body
                kind: row.noticeKind
                timeText: row.timeText
                actionText: row.bubble.awaitsAcknowledgement ? "Xác nhận" : ""
                onActionTriggered: row.identityChangeAcknowledged(row.senderId)
            }
        }
        // Call rows are rare: their card loads by address on first use.
        Loader {
            width: parent.width
            active: row.rowType === "call"
            visible: active
            source: "../bubbles/CallHistoryCard.qml"
            onLoaded: {
                item.call = Qt.binding(() => row.bubble.call || ({}))
                // Group rooms have no call back from the timeline.
                item.canCallBack = Qt.binding(() => !row.isGroup)
                item.callBack.connect(() => row.callBackRequested(row.bubble.call.kind === "video"))
            }
        }
        Loader {
            id: bubbleLoader
            width: parent.width
            active: row.rowType === "bubble"
            visible: active
            sourceComponent: bubbleComponent
        }
    }

    Component {
        id: bubbleComponent
        Item {
            id: bubbleRow
            objectName: "bubbleRow"
            height: bubbleLine.implicitHeight + row.topSpacing + row.bottomSpacing

            function retryEnded(sent) { timeRow.sendState.retryEnded(sent) }

            Rectangle {
                objectName: "highlightBackground"
                visible: row.flashed
                anchors.fill: parent
                radius: 16
                color: Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, 0.18)
            }
            Loader {
                active: Math.abs(row.shift) > 4
                x: row.shift > 0 ? 14 : bubbleRow.width - width - 14
                anchors.verticalCenter: parent.verticalCenter
                sourceComponent: Rectangle {
                    objectName: "swipeReplyBadge"
                    width: 28
                    height: 28
                    radius: 14
                    scale: 0.75 + 0.3 * row.swipeProgress
                    opacity: row.swipeProgress
                    color: Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, row.swipeProgress >= 1 ? 0.92 : 0.22)
                    VeskaIcon {
                        anchors.centerIn: parent
                        width: 16
                        height: 16
                        name: "reply"
                        color: row.swipeProgress >= 1 ? "white" : Theme.primary
                    }
                }
            }
            Row {
                id: bubbleLine
                x: (row.isMe ? bubbleRow.width - width : 0) + row.shift
                y: row.topSpacing
                spacing: 0
                layoutDirection: row.isMe ? Qt.RightToLeft : Qt.LeftToRight

                Loader {
                    active: row.showAvatarColumn
                    visible: active
                    width: 40
                    height: 32
                    sourceComponent: VeskaAvatar {
                        objectName: "senderAvatar"
                        visible: row.firstInGroup
                        size: 32
                        name: row.senderName
                        avatarUrl: row.senderAvatar
                        TapHandler { gesturePolicy: TapHandler.ReleaseWithinBounds; onTapped: row.profileRequested(row.senderId, row.senderName, row.senderAvatar) }
                    }
                }
                Column {
                    id: bubbleColumn
                    spacing: 0
                    Loader {
                        active: row.showAvatarColumn && row.firstInGroup
                        visible: active
                        sourceComponent: Row {
                            spacing: 6
                            bottomPadding: 2
                            Text {
                                objectName: "senderName"
                                width: Math.min(implicitWidth, row.frameMaxWidth - statusBadge.width - 6)
                                text: row.senderName
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                color: row.senderColor(row.bubble.senderColor || 0)
                                font.family: Theme.fontFamily
                                font.pointSize: 12.5
                                font.bold: true
                            }
                            SenderAccountStatusBadge {
                                id: statusBadge
                                anchors.verticalCenter: parent.verticalCenter
                                label: row.bubble.senderStatus || ""
                            }
                        }
                    }
                    Item {
                        id: frameHolder
                        anchors.right: row.isMe ? parent.right : undefined
                        width: (row.bigEmoji ? emoji.implicitWidth : frame.width) + (row.insetForQuick ? 2 : 0)
                        // The quick row hangs under the corner, so the time row and its retry stay reachable.
                        height: (row.bigEmoji ? emoji.implicitHeight : frame.height) + (row.insetForQuick ? 2 : 0)
                               + (row.quickShown ? quickRow.height - 4 : 0)

                        Loader {
                            id: emoji
                            active: row.bigEmoji
                            visible: active
                            sourceComponent: Text {
                                objectName: "bigEmoji"
                                text: row.body
                                textFormat: Text.PlainText
                                font.pointSize: 42
                            }
                        }
                        BubbleFrame {
                            id: frame
                            objectName: "bubble"
                            visible: !row.bigEmoji
                            width: row.bigEmoji ? 0 : Math.max(bubbleBody.width + 2 * row.inset, row.boxed ? 0 : 84)
                            height: row.bigEmoji ? 0 : bubbleBody.implicitHeight + (row.inset === 4 ? 8 : 12)
                            corners: row.corners
                            fill: row.flashed ? Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, Theme.isDark ? 0.38 : 0.22)
                                : row.undecryptable ? "transparent"
                                : row.isMe ? Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, Theme.isDark ? 0.22 : 0.10)
                                : Theme.surface
                            borderWidth: row.flashed ? 2 : row.undecryptable ? 0 : 1
                            borderColor: row.flashed ? Theme.primary
                                       : Theme.isDark ? Qt.rgba(1, 1, 1, 0.08)
                                       : row.isMe ? "#D4E5FF" : "#E2E8F0"

                            Column {
                                id: bubbleBody
                                x: row.inset
                                y: row.inset === 4 ? 4 : 6
                                width: Math.max(quote.active ? quote.implicitWidth : 0, body.width,
                                                taskChip.active ? taskChip.implicitWidth : 0,
                                                editNotConfirmed.visible ? editNotConfirmed.implicitWidth : 0,
                                                timeRow.visible ? timeRow.implicitWidth : 0)
                                spacing: 4
                                Loader {
                                    id: quote
                                    active: row.repliedText.length > 0 || (row.bubble.replyTarget || "").length > 0
                                    visible: active
                                    anchors.right: row.isMe ? parent.right : undefined
                                    sourceComponent: ReplyQuote {
                                        width: Math.min(implicitWidth, row.frameMaxWidth - 2 * row.inset)
                                        loaded: row.bubble.repliedLoaded === true
                                        senderName: row.repliedSender
                                        senderColor: row.senderColor(row.bubble.repliedColor || 0)
                                        quoteText: row.repliedText
                                        isMedia: row.bubble.repliedIsMedia === true
                                        isVideo: row.bubble.repliedIsVideo === true
                                        roomId: row.roomId
                                        target: row.bubble.replyTarget || ""
                                        onJumpRequested: eventId => row.repliedTapped(eventId)
                                    }
                                }
                                MessageBubbleContent {
                                    id: body
                                    anchors.right: row.isMe ? parent.right : undefined
                                    bubble: row.bubble
                                    eventId: row.eventId
                                    roomId: row.roomId
                                    body: row.body
                                    own: row.isMe
                                    maxWidth: row.frameMaxWidth - 2 * row.inset
                                    highlightQuery: row.flashed ? row.highlightQuery : ""
                                    onKeyRequested: row.keyRequested(row.eventId)
                                    onDownloadRequested: (name, url) => row.downloadRequested(row.eventId, name, url)
                                    onAiRequested: name => row.aiRequested(row.eventId, name)
                                    onMediaViewerRequested: name => row.mediaViewerRequested(row.eventId, name)
                                    onLinkRequested: link => row.linkRequested(link)
                                    onContextMenuRequested: position => row.contextMenuRequested(row.eventId, position.x, position.y)
                                    onProfileRequested: userId => row.profileRequested(userId, "", "")
                                }
                                Loader {
                                    id: taskChip
                                    active: row.bubble.taskIntent === true
                                    visible: active
                                    anchors.right: parent.right
                                    sourceComponent: Rectangle {
                                        objectName: "taskIntentChip"
                                        width: taskRow.implicitWidth + 12
                                        height: 22
                                        radius: 11
                                        color: Qt.rgba(0.063, 0.725, 0.506, 0.12)
                                        border.color: "#10B981"
                                        Row {
                                            id: taskRow
                                            anchors.centerIn: parent
                                            spacing: 4
                                            VeskaIcon { width: 12; height: 12; name: "auto_awesome"; color: "#10B981"; anchors.verticalCenter: parent.verticalCenter }
                                            Text { text: "Tạo việc / Lịch hẹn (AI)"; font.pixelSize: 11; color: "#10B981" }
                                        }
                                        TapHandler { gesturePolicy: TapHandler.ReleaseWithinBounds; onTapped: row.createTaskRequested(row.body) }
                                    }
                                }
                                // The edit stays unapplied: who wrote it is proven less than the message.
                                Text {
                                    id: editNotConfirmed
                                    objectName: "editNotConfirmedLine"
                                    visible: row.bubble.editNotConfirmed === true && !row.redacted
                                    anchors.right: row.isMe ? parent.right : undefined
                                    width: Math.min(implicitWidth, row.frameMaxWidth - 2 * row.inset)
                                    text: L10n.editNotConfirmed
                                    textFormat: Text.PlainText
                                    wrapMode: Text.Wrap
                                    font.family: Theme.fontFamily
                                    font.pixelSize: 10
                                    font.italic: true
                                    color: row.isMe ? Qt.rgba(1, 1, 1, 0.85) : "#F59E0B"
                                }
                                // Why the send failed, next to its retry; the row's menu deletes it.
                                SendFailureLine {
                                    anchors.right: row.isMe ? parent.right : undefined
                                    width: Math.min(implicitWidth, row.frameMaxWidth - 2 * row.inset)
                                    status: row.status
                                    reason: row.bubble.sendFailure || ""
                                    retrying: timeRow.sendState.retrying
                                    onBubble: row.isMe
                                }
                                MessageTimeRow {
                                    id: timeRow
                                    visible: row.showTime
                                    anchors.right: row.isMe ? parent.right : undefined
                                    own: row.isMe
                                    edited: row.edited && !row.redacted
                                    timeText: row.timeText
                                    fullTime: row.fullTime
                                    status: row.status
                                    seen: row.readers.length > 0
                                    canRetry: row.bubble.canRetry === true
                                    failureReason: row.bubble.sendFailure || ""
                                    encrypted: row.bubble.encrypted === true
                                    authenticity: row.bubble.authenticity || ""
                                    onRetryRequested: row.retrySendRequested(row.eventId)
                                }
                            }
                        }
                        TapHandler {
                            objectName: "bubbleTap"
                            onTapped: if (row.bubble.tapSelects) row.tapped(row.eventId)
                            onLongPressed: row.optionsRequested(row.eventId)
                        }
                        TapHandler {
                            acceptedButtons: Qt.RightButton
                            onTapped: eventPoint => row.contextMenuRequested(row.eventId, eventPoint.globalPosition.x,
                                                                             eventPoint.globalPosition.y)
                        }
                        Loader {
                            id: quickRow
                            active: row.quickShown
                            visible: active
                            x: (row.bigEmoji ? emoji.width : frame.width) - width + 6
                            y: (row.bigEmoji ? emoji.height : frame.height) - 4
                            sourceComponent: QuickReactionRow {
                                myReactions: row.bubble.myReactions || []
                                showMore: row.selected
                                onReactionRequested: key => row.reactionToggled(row.eventId, key)
                                onReplyRequested: row.replyRequested(row.eventId)
                                onMoreRequested: row.optionsRequested(row.eventId)
                            }
                        }
                    }
                    Loader {
                        active: row.reactions.length > 0
                        visible: active
                        anchors.right: row.isMe ? parent.right : undefined
                        width: row.frameMaxWidth
                        sourceComponent: ReactionChips {
                            alignRight: row.isMe
                            topPadding: 4
                            reactions: row.reactions
                            onToggled: key => row.reactionToggled(row.eventId, key)
                            onUsersRequested: row.reactionUsersRequested(row.eventId, row.reactions)
                        }
                    }
                    Item {
                        visible: row.threadReplyCount > 0
                        anchors.right: row.isMe ? parent.right : undefined
                        width: threadBar.width
                        height: threadBar.height + 4
                        // Threads are rare: the bar loads by address on first use.
                        Loader {
                            id: threadBar
                            y: 4
                            active: row.threadReplyCount > 0
                            source: "../threads/ThreadSummaryBar.qml"
                            onLoaded: {
                                item.roomId = Qt.binding(() => row.roomId)
                                item.rootEventId = Qt.binding(() => row.eventId)
                                item.tapped.connect(() => row.threadRequested(row.eventId))
                            }
                        }
                    }
                }
                Loader {
                    active: row.readers.length > 0
                    visible: active
                    sourceComponent: Item {
                        implicitWidth: receipts.implicitWidth + 5
                        implicitHeight: frameHolder.height + (row.showAvatarColumn && row.firstInGroup ? 18 : 0)
                        CompactReadReceiptAvatars {
                            id: receipts
                            x: row.isMe ? 0 : 5
                            anchors.bottom: parent.bottom
                            readers: row.readers
                            onTapped: row.readReceiptsRequested(row.eventId)
                        }
                    }
                }
            }
            DragHandler {
                id: swipe
                objectName: "swipeToReply"
                enabled: row.swipeToReply
                target: null
                yAxis.enabled: false
                property real lastX: 0
                onActiveChanged: {
                    if (active) {
                        lastX = NaN
                        return
                    }
                    const reached = Math.abs(row.shift) >= 42
                    row.triggered = false
                    springBack.start()
                    if (reached)
                        row.replyRequested(row.eventId)
                }
                onTranslationChanged: {
                    if (!active)
                        return
                    // Only the movement after the drag started counts.
                    if (isNaN(lastX)) {
                        lastX = translation.x
                        return
                    }
                    const step = translation.x - lastX
                    lastX = translation.x
                    springBack.stop()
                    row.shift = Math.max(-58, Math.min(58, row.shift + 0.72 * step))
                    if (Math.abs(row.shift) >= 42 && !row.triggered)
                        row.triggered = true
                    else if (Math.abs(row.shift) < 42 && row.triggered)
                        row.triggered = false
                }
                onCanceled: {
                    row.triggered = false
                    springBack.start()
                }
            }
            NumberAnimation {
                id: springBack
                target: row
                property: "shift"
                to: 0
                duration: 180
                easing.type: Easing.OutCubic
            }
        }
    }
}
