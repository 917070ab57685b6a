import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Chat

// One thread of a room over the whole window: the root card, the replies,
// older pages, the uploads still on their way, and the reply composer. It
// marks the thread read up to the newest reply on screen and shows the reply
// it was opened at.
Popup {
    id: screen
    objectName: "threadViewScreen"

    property string roomId
    property string rootEventId
    // Shown inside the desktop right pane: no app bar.
    property bool embedded: false
    property string targetEventId
    property string searchQuery
    readonly property ThreadViewController controller: thread
    // The composer's picked picture or file.
    readonly property alias attachment: picked

    function sendReply() {
        if (!composer.field.inputMethodComposing && !thread.sending)
            thread.send(thread.composerText, picked)
    }

    function showProfile(userId, name, avatar) {
        profile.open({userId: userId, displayName: name, avatarUrl: avatar, roomId: screen.roomId})
    }

    parent: Overlay.overlay
    x: 0
    y: 0
    width: parent ? parent.width : 0
    height: parent ? parent.height : 0
    padding: 0
    modal: true
    closePolicy: Popup.CloseOnEscape
    background: Rectangle { color: Theme.background }

    ThreadViewController {
        id: thread
        roomId: screen.roomId
        rootEventId: screen.rootEventId
        targetEventId: screen.targetEventId
        searchQuery: screen.searchQuery
        onFeedback: (text, durationMs, tone) => SnackBar.showTone(messenger, text, durationMs, tone)
        onScrollToEndRequested: endTimer.restart()
        onScrollToEventRequested: eventId => list.showEvent(eventId)
        onComposerFocusRequested: composer.focusField()
        onReadMarkRequested: Qt.callLater(list.markRead)
    }
    // Retries a failed own reply, as the room's bubbles do.
    ChatBubbleActions {
        id: sendRetries
        roomId: screen.roomId
    }
    ThreadComposerAttachment {
        id: picked
        onFeedback: (text, durationMs) => SnackBar.showTone(messenger, text, durationMs, "error")
    }
    Timer {
        id: endTimer
        interval: 100
        onTriggered: list.scrollToEnd()
    }

    contentItem: SnackBarHost {
        id: messenger

        ColumnLayout {
            anchors.fill: parent
            spacing: 0
            Rectangle {
                visible: !screen.embedded
                Layout.fillWidth: true
                implicitHeight: 56
                color: Theme.appBarBackground
                ToolButton {
                    objectName: "threadBack"
                    anchors.left: parent.left
                    anchors.leftMargin: 4
                    anchors.verticalCenter: parent.verticalCenter
                    contentItem: VeskaIcon { name: "arrow_back"; color: Theme.textPrimary }
                    onClicked: screen.close()
                }
                Text {
                    objectName: "threadTitle"
                    anchors.centerIn: parent
                    text: "Luồng thảo luận"
                    font: Theme.titleMedium
                    color: Theme.textPrimary
                }
            }
            ListView {
                id: list
                objectName: "threadList"
                Layout.fillWidth: true
                Layout.fillHeight: true
                clip: true
                boundsBehavior: Flickable.DragOverBounds
                cacheBuffer: 400
                spacing: 0
                model: thread.replies
                header: Column {
                    width: list.width
                    topPadding: 12
                    spacing: 10
                    ThreadRootCard {
                        visible: thread.hasRoot
                        x: 12
                        width: parent.width - 24
                        message: thread.root
                        roomId: screen.roomId
                        onLongPressed: actions.ask(thread.root.eventId)
                        onReactionToggled: key => thread.react(thread.root.eventId, key)
                        onProfileRequested: (userId, name, avatar) => screen.showProfile(userId, name, avatar)
                    }
                    Rectangle {
                        objectName: "threadRootMissing"
                        visible: !thread.hasRoot
                        x: 12
                        width: parent.width - 24
                        height: 56
                        radius: 12
                        color: Theme.isDark ? "#1E293B" : "#F1F5F9"
                        Text {
                            objectName: "threadRootLoading"
                            visible: thread.loading || !thread.rootFailed
                            anchors.centerIn: parent
                            text: "Đang tải tin nhắn gốc..."
                            font.italic: true
                            font.family: Theme.fontFamily
                            font.pixelSize: 13
                            color: Theme.textSecondary
                        }
                        Row {
                            visible: !thread.loading && thread.rootFailed
                            anchors.centerIn: parent
                            spacing: 8
                            Text { objectName: "threadRootFailed"; anchors.verticalCenter: parent.verticalCenter; text: "Không tải được tin gốc"; color: Theme.textSecondary; font: Theme.bodyMedium }
                            MessageDialogButton { objectName: "threadRootRetry"; text: "Thử lại"; flat: true; onClicked: thread.retryRoot() }
                        }
                    }
                    Row {
                        x: 12
                        width: parent.width - 24
                        spacing: 8
                        Rectangle { anchors.verticalCenter: parent.verticalCenter; width: (parent.width - countText.width - 16) / 2; height: 1; color: Theme.border }
                        Text { id: countText; objectName: "threadReplyCount"; text: thread.replyCountText; textFormat: Text.PlainText; font: Theme.labelMedium; color: Theme.textSecondary }
                        Rectangle { anchors.verticalCenter: parent.verticalCenter; width: (parent.width - countText.width - 16) / 2; height: 1; color: Theme.border }
                    }
                    MessageDialogButton {
                        objectName: "threadLoadOlder"
                        visible: thread.hasOlder
                        anchors.horizontalCenter: parent.horizontalCenter
                        flat: true
                        enabled: !thread.loading
                        text: thread.loading ? "Đang tải..." : "Tải phản hồi cũ hơn"
                        onClicked: thread.loadOlder()
                    }
                    Row {
                        objectName: "threadRepliesLoading"
                        visible: thread.loading && list.count === 0 && thread.pendingUploads.length === 0
                        anchors.horizontalCenter: parent.horizontalCenter
                        spacing: 8
                        BusyIndicator { width: 18; height: 18; running: parent.visible }
                        Text { text: "Đang tải phản hồi của luồng..."; font: Theme.bodySmall; color: Theme.textSecondary }
                    }
                    Column {
                        objectName: "threadNoReplies"
                        visible: !thread.loading && list.count === 0 && thread.pendingUploads.length === 0
                        anchors.horizontalCenter: parent.horizontalCenter
                        bottomPadding: 12
                        Text { anchors.horizontalCenter: parent.horizontalCenter; text: "Chưa có phản hồi nào trong luồng."; font: Theme.bodyMedium; color: Theme.textSecondary }
                        Text { anchors.horizontalCenter: parent.horizontalCenter; text: "Hãy là người đầu tiên trả lời!"; font: Theme.bodySmall; color: Theme.textTertiary }
                    }
                }
                footer: Column {
                    width: list.width
                    bottomPadding: 16
                    Repeater {
                        model: thread.pendingUploads
                        delegate: PendingMediaBubble {
                            required property var modelData
                            x: 12
                            width: list.width - 24
                            rowKey: modelData.rowKey
                            pending: modelData.pending
                            previewSource: modelData.previewSource
                            onRetryRequested: key => thread.retryUpload(key)
                            onCancelRequested: key => thread.cancelUpload(key)
                        }
                    }
                }
                delegate: ThreadReplyBubble {
                    x: 12
                    width: list.width - 24
                    roomId: screen.roomId
                    retries: sendRetries
                    onRetryRequested: eventId => sendRetries.retrySend(eventId)
                    highlightQuery: thread.highlightQuery
                    onLongPressed: eventId => actions.ask(eventId)
                    onReplyRequested: eventId => thread.setReply(eventId)
                    onReactionToggled: (eventId, key) => thread.react(eventId, key)
                    onAttachmentRequested: (eventId, name) => thread.downloadAttachment(eventId, name, messenger)
                    onProfileRequested: (userId, name, avatar) => screen.showProfile(userId, name, avatar)
                }

                NumberAnimation {
                    id: toEvent
                    target: list
                    property: "contentY"
                    duration: 300
                    easing.type: Easing.OutCubic
                }
                function scrollToEnd() {
                    toEvent.to = Math.max(originY, originY + contentHeight - height)
                    toEvent.restart()
                }
                // The reply's top at 30 % of the view.
                function showEvent(eventId) {
                    const rows = thread.replies
                    for (let i = 0; i < rows.length; ++i) {
                        if (rows[i].eventId === eventId) {
                            const from = contentY
                            positionViewAtIndex(i, ListView.Beginning)
                            const end = Math.max(originY, originY + contentHeight - height)
                            toEvent.to = Math.min(end, Math.max(originY, contentY - height * 0.3))
                            contentY = from
                            toEvent.restart()
                            return
                        }
                    }
                }
                // The newest reply on screen, or the end when it is in view.
                function markRead() {
                    if (!screen.opened)
                        return
                    const bottom = list.indexAt(10, list.contentY + list.height - 2)
                    const atEnd = list.atYEnd || list.contentHeight <= list.height
                    const rows = thread.replies
                    thread.markRead(bottom >= 0 && bottom < rows.length ? rows[bottom].eventId : "", atEnd)
                }
                onMovementEnded: markRead()
            }
            ThreadReplyComposer {
                id: composer
                Layout.fillWidth: true
                replyTarget: thread.replyTarget
                roomId: thread.roomId
                text: thread.composerText
                hint: thread.hintText
                sending: thread.sending
                attachmentPresent: picked.present
                attachmentKind: picked.kind
                attachmentThumbnail: picked.thumbnail
                attachmentName: picked.fileName
                // Enter sends (or Ctrl+Enter, as the user chose); Escape drops the quote, then the attachment.
                keyHandler: (key, modifiers, composing, autoRepeat) => {
                    if (autoRepeat || composing)
                        return false
                    if (key === Qt.Key_Escape && thread.replyTarget.eventId !== undefined) {
                        thread.clearReply()
                        return true
                    }
                    if (key === Qt.Key_Escape && picked.present) {
                        picked.clear()
                        return true
                    }
                    if ((key !== Qt.Key_Return && key !== Qt.Key_Enter) || !thread.enterSends(modifiers))
                        return false
                    screen.sendReply()
                    return true
                }
                onTextEdited: text => thread.composerText = text
                onSendRequested: screen.sendReply()
                onQuoteCleared: thread.clearReply()
                onAttachmentCleared: picked.clear()
                onImagePickRequested: picked.pickImage()
                onFilePickRequested: picked.pickFile()
                onEmojiPicked: emoji => thread.composerText = thread.composerText + emoji
            }
        }
    }

    // The actions of a message: quick reactions, quote, copy, forward, pin and recall.
    Popup {
        id: actions
        objectName: "threadMessageActions"
        property string eventId
        property var flags: ({})
        function ask(id) {
            eventId = id
            flags = thread.messageActions(id)
            if (flags.copyLabel !== undefined)
                open()
        }
        parent: Overlay.overlay
        x: (parent ? parent.width - width : 0) / 2
        y: parent ? parent.height - height : 0
        width: Math.min(parent ? parent.width : 420, 420)
        padding: 12
        modal: true
        background: Rectangle { radius: 16; color: Theme.surface }
        contentItem: ColumnLayout {
            spacing: 4
            Rectangle { Layout.alignment: Qt.AlignHCenter; width: 36; height: 4; radius: 2; color: Theme.border }
            Row {
                Layout.alignment: Qt.AlignHCenter
                spacing: 4
                Repeater {
                    model: ["👍", "❤️", "😂", "😮", "😢", "🔥"]
                    delegate: ToolButton {
                        required property string modelData
                        text: modelData
                        font.pixelSize: 20
                        onClicked: {
                            actions.close()
                            thread.react(actions.eventId, modelData)
                        }
                    }
                }
                RoundButton {
                    objectName: "threadActionMoreReactions"
                    anchors.verticalCenter: parent.verticalCenter
                    implicitWidth: 36
                    implicitHeight: 36
                    contentItem: VeskaIcon { name: "add"; color: Theme.textSecondary }
                    onClicked: {
                        actions.close()
                        emojiPicker.eventId = actions.eventId
                        emojiPicker.show()
                    }
                }
            }
            Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: Theme.border }
            ChatItemDelegate {
                objectName: "threadActionQuote"
                Layout.fillWidth: true
                text: "Trích dẫn trả lời"
                onClicked: { actions.close(); thread.setReply(actions.eventId) }
            }
            ChatItemDelegate {
                objectName: "threadActionCopy"
                visible: (actions.flags.copyLabel || "") !== ""
                Layout.fillWidth: true
                text: actions.flags.copyLabel || ""
                onClicked: { actions.close(); thread.copy(actions.eventId) }
            }
            ChatItemDelegate {
                objectName: "threadActionForward"
                Layout.fillWidth: true
                text: "Chuyển tiếp"
                onClicked: { actions.close(); forward.forward(screen.roomId, actions.eventId) }
            }
            ChatItemDelegate {
                objectName: "threadActionPin"
                Layout.fillWidth: true
                text: actions.flags.pinned ? "Bỏ ghim tin nhắn" : "Ghim tin nhắn"
                onClicked: { actions.close(); thread.togglePin(actions.eventId) }
            }
            ChatItemDelegate {
                objectName: "threadActionRecall"
                visible: actions.flags.canRecall === true
                Layout.fillWidth: true
                text: "Thu hồi tin nhắn"
                palette.text: Theme.error
                onClicked: { actions.close(); thread.recall(actions.eventId) }
            }
        }
    }

    FullEmojiPickerDialog {
        id: emojiPicker
        property string eventId
        onEmojiSelected: emoji => thread.react(eventId, emoji)
    }
    ForwardMessagePopup {
        id: forward
    }
    UserProfileOpener {
        id: profile
    }
}
