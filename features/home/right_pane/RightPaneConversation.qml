import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Chat
import Tessaly.Home

// The pane's own view of the open thread: the day, the root, the reply
// counter, older pages, every reply as its own row, and the reply composer
// below. New replies count as read while the list shows its end.
Item {
    id: view
    objectName: "paneConversation"

    required property PaneThreads threads
    readonly property PaneThreadConversation conversation: threads.conversation
    readonly property bool atEnd: list.atYEnd || list.contentHeight <= list.height

    ChatBubbleActions { id: bubbles; roomId: view.threads.roomId }
    Connections {
        target: view.conversation
        function onTimelineSettled() { if (view.atEnd) view.conversation.refreshReceipt() }
        function onToast(text) { VeskaToast.show(view, text) }
    }
    Connections {
        target: view.threads.composer
        function onScrollToEndRequested() {
            toEnd.to = Math.max(list.originY, list.contentHeight + list.originY - list.height)
            toEnd.restart()
        }
    }
    NumberAnimation { id: toEnd; target: list; property: "contentY"; duration: 300; easing.type: Easing.OutCubic }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0
        ListView {
            id: list
            objectName: "paneConversationList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            model: view.conversation.rows
            header: Column {
                width: list.width
                topPadding: 8
                spacing: 6
                Row {
                    x: 12
                    width: parent.width - 24
                    spacing: 8
                    Rectangle { anchors.verticalCenter: parent.verticalCenter; width: (parent.width - dayText.width - 16) / 2; height: 1; color: Theme.border }
                    Text { id: dayText; objectName: "paneThreadDay"; text: view.conversation.dateHeader; textFormat: Text.PlainText; font: Theme.labelSmall; color: Theme.textSecondary }
                    Rectangle { anchors.verticalCenter: parent.verticalCenter; width: (parent.width - dayText.width - 16) / 2; height: 1; color: Theme.border }
                }
                RightPaneMessageRow {
                    visible: view.conversation.hasRoot
                    width: parent.width
                    height: visible ? implicitHeight : 0
                    isRoot: true
                    message: view.conversation.root
                    threads: view.threads
                    onMenuRequested: (anchor, eventId) => menu.openAt(anchor, eventId)
                    onReactionToggled: (eventId, key) => bubbles.toggleReaction(eventId, key)
                    onReplyRequested: eventId => view.threads.composer.setReply(eventId)
                }
                Row {
                    x: 12
                    width: parent.width - 24
                    spacing: 8
                    Rectangle { anchors.verticalCenter: parent.verticalCenter; width: (parent.width - countText.width - 16) / 2; height: 1; color: Theme.border }
                    Text { id: countText; objectName: "paneReplyCount"; text: view.conversation.replyCountText; textFormat: Text.PlainText; font: Theme.labelSmall; color: Theme.textSecondary }
                    Rectangle { anchors.verticalCenter: parent.verticalCenter; width: (parent.width - countText.width - 16) / 2; height: 1; color: Theme.border }
                }
                Row {
                    objectName: "paneRootFailed"
                    visible: view.conversation.rootFailed
                    anchors.horizontalCenter: parent.horizontalCenter
                    spacing: 6
                    VeskaIcon { name: "error_outline"; width: 16; height: 16; color: Theme.error; anchors.verticalCenter: parent.verticalCenter }
                    Text { text: "Không tải được tin gốc"; color: Theme.error; font: Theme.bodySmall; anchors.verticalCenter: parent.verticalCenter }
                    Button { objectName: "paneRootRetry"; text: "Thử lại"; flat: true; onClicked: view.conversation.retryReplies() }
                }
                Button {
                    objectName: "paneLoadOlder"
                    visible: view.conversation.hasOlder
                    anchors.horizontalCenter: parent.horizontalCenter
                    flat: true
                    enabled: !view.conversation.loading
                    text: view.conversation.loading ? "Đang tải..." : "Tải phản hồi cũ hơn"
                    onClicked: view.conversation.loadOlder()
                }
                Row {
                    objectName: "paneRepliesLoading"
                    visible: view.conversation.loading && list.count === 0
                    anchors.horizontalCenter: parent.horizontalCenter
                    spacing: 8
                    BusyIndicator { width: 18; height: 18; running: parent.visible }
                    Text { text: "Đang tải phản hồi của luồng..."; font: Theme.bodySmall; color: Theme.textSecondary; anchors.verticalCenter: parent.verticalCenter }
                }
                Column {
                    objectName: "paneNoReplies"
                    visible: !view.conversation.loading && list.count === 0
                    anchors.horizontalCenter: parent.horizontalCenter
                    topPadding: 16
                    Text { anchors.horizontalCenter: parent.horizontalCenter; text: "Chưa có phản hồi nào trong luồng này."; font: Theme.bodyMedium; color: Theme.textSecondary }
                    Text { anchors.horizontalCenter: parent.horizontalCenter; text: "Hãy là người đầu tiên phản hồi!"; font: Theme.bodySmall; color: Theme.textTertiary }
                }
            }
            footer: Item { width: list.width; height: 12 }
            delegate: RightPaneMessageRow {
                required property var modelData
                width: list.width
                message: modelData
                threads: view.threads
                onMenuRequested: (anchor, eventId) => menu.openAt(anchor, eventId)
                onReactionToggled: (eventId, key) => bubbles.toggleReaction(eventId, key)
                onReplyRequested: eventId => view.threads.composer.setReply(eventId)
                onAttachmentRequested: (eventId, fileName) => bubbles.downloadFile(eventId, fileName, "", view)
                onRetryRequested: eventId => bubbles.retrySend(eventId)
                retries: bubbles
            }
            onMovementEnded: if (view.atEnd) view.conversation.refreshReceipt()
        }
        ThreadReplyComposer {
            id: composer
            objectName: "paneComposer"
            readonly property PaneThreadComposer paneComposer: view.threads.composer
            Layout.fillWidth: true
            replyTarget: paneComposer.replyTarget
            quoteLead: "Đang trả lời "
            quoteIcon: true
            text: paneComposer.text
            hint: "Trả lời trong luồng…"
            sending: paneComposer.sending
            multiLine: false
            attachesFiles: false
            attachmentPresent: paneComposer.hasImage
            attachmentKind: "image"
            attachmentThumbnail: paneComposer.imageSource
            attachmentNote: "Hình ảnh sẽ được gửi cùng tin nhắn phản hồi"
            // Enter sends unless Shift, Control or Alt is held; Escape drops the image, then the quote.
            keyHandler: (key, modifiers, composing) => paneComposer.handleKey(key, modifiers, composing)
            onTextEdited: text => paneComposer.text = text
            onSendRequested: paneComposer.send()
            onQuoteCleared: paneComposer.clearReply()
            onAttachmentCleared: paneComposer.clearImage()
            onImagePickRequested: paneComposer.pickImage()
            onEmojiPicked: emoji => paneComposer.appendEmoji(emoji)
            Connections {
                target: composer.paneComposer
                function onFocusRequested() { composer.focusField() }
                function onSnackBar(text, durationMs) { SnackBar.show(composer, text, durationMs) }
            }
        }
    }

    RightPaneMessageMenu {
        id: menu
        threads: view.threads
        onReactionChosen: (eventId, key) => bubbles.toggleReaction(eventId, key)
        onMoreReactionsRequested: eventId => { emojiPicker.eventId = eventId; emojiPicker.show() }
        onTaskRequested: text => taskDialog.createObject(view, {roomId: view.threads.roomId, initialText: text, host: view}).open()
    }
    FullEmojiPickerDialog {
        id: emojiPicker
        property string eventId
        onEmojiSelected: emoji => { close(); bubbles.toggleReaction(eventId, emoji) }
    }
    Component {
        id: taskDialog
        CreateTaskDialog { onClosed: destroy() }
    }
}
