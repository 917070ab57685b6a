import QtQuick
import QtQuick.Controls
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Chat
import Tessaly.Ai

// The room screen: header, the locating row, the invitation banner, the
// personal cloud's filter chips, the timeline, the typing row and the
// composer footer, with the thread notice and the jump-to-newest chip over
// them, and the room archive. The desktop frame embeds it and serves its
// panes through controller.routes; elsewhere it stands alone.
FocusScope {
    id: screen
    objectName: "chatDetailScreen"

    property string roomId
    property bool isEmbedded: false
    // Each slot's item is given this screen as `screen`.
    property Component header: defaultHeader
    property Component footer: defaultFooter
    property Component typingRow: defaultTypingRow

    readonly property ChatDetailController controller: chat
    // Null when there is none, so a plain truth test answers.
    readonly property var replyingTo: chat.composer.replyingTo.eventId ? chat.composer.replyingTo : null
    readonly property var editingMessage: chat.composer.editingMessage.eventId ? chat.composer.editingMessage : null
    // The composer's text is kept in the room's draft; the composer edits
    // it through composerTextSource.
    readonly property QtObject composerTextSource: chat.composer.textSource
    readonly property QtObject draftSession: chat.composer.draftSession
    readonly property Item composer: footerSlot.item
    // The slot items' own `screen` would shadow the id inside their bindings.
    readonly property Item hostScreen: screen
    property string selectedEventId

    // The composer takes the focus.
    signal composerFocusRequested()
    // A message's options (long press, the quick row's more button) and its
    // context menu at the pointer's screen position (secondary click).
    signal messageOptionsRequested(string eventId)
    signal messageContextMenuRequested(string eventId, real x, real y)
    signal readReceiptsRequested(string eventId)

    // A message or its event id starts the target; null ends it (sent, or its bar closed).
    function setReplyingTo(message) {
        if (!message)
            chat.composer.clearReplyingTo()
        else
            chat.composer.setReplyingTo(typeof message === "string" ? message : message.eventId)
    }
    function setEditing(message) {
        if (!message)
            chat.composer.clearEditing()
        else
            chat.composer.setEditing(typeof message === "string" ? message : message.eventId)
    }
    function clearReplyEdit() { chat.composer.clearReplyEdit() }
    function scrollToBottom() { timeline.scrollToNewest() }
    function jumpToEvent(eventId, searchQuery) { chat.jumps.jumpToEvent(eventId, searchQuery || "") }
    // Adds the user's reaction with that key, or takes it back.
    function addReaction(eventId, key) {
        if (chat.messageActionAllowed(eventId))
            bubbleActions.toggleReaction(eventId, key)
    }
    // The desktop menu of a message at a point of the screen; the action sheet on touch.
    function openMessageActions(eventId, x, y) { messageActions.get().openContextMenu(eventId, x, y) }
    function openMessageSheet(eventId) { messageActions.get().openSheet(eventId) }
    function openMessageReceipts(eventId) { messageActions.get().openReceipts(eventId) }
    // The room media viewer pages through the room's media from this event.
    function openMediaViewer(eventId) { roomMediaViewer.createObject(screen, {roomId: roomId, initialEventId: eventId}).open() }
    onMessageContextMenuRequested: (eventId, x, y) => {
        const at = screen.mapFromGlobal(x, y)
        screen.openMessageActions(eventId, at.x, at.y)
    }
    onMessageOptionsRequested: eventId => screen.openMessageSheet(eventId)
    onReadReceiptsRequested: eventId => screen.openMessageReceipts(eventId)
    function openAiTools() { attachMenu.aiToolsItem().openToolsSheet() }
    // A thread over the whole window, at a reply to show when given.
    function openThreadView(rootId, targetEventId, searchQuery) {
        threadView.createObject(screen, {roomId: screen.roomId, rootEventId: rootId,
                                         targetEventId: targetEventId || "", searchQuery: searchQuery || ""}).open()
    }
    // The room's threads over the whole window; "all" or "unread" first.
    function openThreadList(filter) {
        threadList.createObject(screen, {roomId: screen.roomId, initialFilter: filter}).open()
    }
    // The room's archive on one of its tabs, for the composer's entry and the header's buttons.
    function openArchive(tab) { archive.get().show(tab) }
    function openPollDialog() { pollDialog.createObject(screen, {roomId: screen.roomId, host: screen}).open() }
    // The task dialog, with the chat message it is made from, if any.
    function openTaskDialog(text) {
        taskDialog.createObject(screen, {roomId: screen.roomId, initialText: text, host: screen}).open()
    }
    // The frame closes the room, or the room list shows.
    function closeRoom() {
        if (!chat.routes.close())
            AppRouter.go("/chat")
    }
    function focusComposer() {
        if (composer && typeof composer.focusComposer === "function")
            composer.focusComposer()
    }
    // Whether the item is a text field or lies inside one.
    function inTextField(item) {
        for (let at = item; at; at = at.parent) {
            if (at instanceof TextInput || at instanceof TextEdit)
                return true
        }
        return false
    }
    // Opening a room gives its composer the focus, unless the user is typing elsewhere.
    function focusComposerOnOpen() {
        const window = screen.Window.window
        if (!screen.visible || !window || inTextField(window.activeFocusItem))
            return
        focusComposer()
    }

    onComposerFocusRequested: focusComposer()
    Component.onCompleted: focusOnOpen.restart()
    onRoomIdChanged: focusOnOpen.restart()
    // After the first frame, once the composer is in its slot.
    Timer {
        id: focusOnOpen
        interval: 0
        onTriggered: screen.focusComposerOnOpen()
    }

    ChatDetailController {
        id: chat
        roomId: screen.roomId
        embedded: screen.isEmbedded
        languageCode: L10n.languageCode
        onFeedback: (text, durationMs, error) => SnackBar.show(screen, text, durationMs)
        onAnchorCaptureRequested: timeline.captureAnchor()
        onAnchorRestoreRequested: timeline.restoreAnchor()
    }
    Connections {
        target: chat.scroll
        function onToNewestRequested(animated) { timeline.scrollToNewest() }
    }
    Connections {
        target: chat.jumps
        function onPositionRequested(row, eventId) { chat.jumps.jumpPositioned(eventId, timeline.showRow(row)) }
    }
    Connections {
        target: chat.composer
        function onFocusRequested() { screen.composerFocusRequested() }
    }
    Connections {
        target: chat.threads
        function onThreadRequested(rootId, rootLoaded, focusEventId) {
            chat.routes.openThread(rootId, focusEventId, chat.jumps.flashSearchQuery)
        }
    }
    Connections {
        target: chat.invitation
        function onRoomClosed() { screen.closeRoom() }
    }
    Connections {
        target: chat.routes
        function onThreadViewRequested(rootId, focusEventId, searchQuery) {
            screen.openThreadView(rootId, focusEventId, searchQuery)
        }
        function onArchiveRequested(tab) { screen.openArchive(tab) }
        function onThreadListRequested(filter) { screen.openThreadList(filter) }
    }

    ChatBubbleActions {
        id: bubbleActions
        roomId: screen.roomId
        onFeedback: (text, durationMs, error) => SnackBar.show(screen, text, durationMs)
        onRetryFinished: (eventId, sent) => timeline.retryEnded(eventId, sent)
    }

    // The desktop frame's chat shortcuts for this room, while it is shown.
    ChatRoomShortcuts {
        roomId: screen.visible && screen.Window.window ? screen.roomId : ""
        onFocusComposerRequested: screen.focusComposer()
        onUploadFileRequested: attachMenu.controller.pickFiles()
        onVoiceMessageRequested: attachMenu.controller.recordVoice()
        onEditLastMessageRequested: chat.composer.editMyLastMessage()
        onSearchRequested: chat.routes.openPane("search")
        onScreenCaptureRequested: attachMenu.openScreenCapture()
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.isDark ? "#0F172A" : "#EBF1F7"
    }
    ChatBackground {
        anchors.fill: parent
        settings: chat.appearance
    }

    Column {
        id: column
        anchors.fill: parent

        Loader {
            id: headerSlot
            objectName: "headerSlot"
            width: parent.width
            sourceComponent: screen.header
            onLoaded: if ("screen" in item) item.screen = screen
        }
        PinnedMessagesBanner {
            width: parent.width
            height: implicitHeight
            roomId: screen.roomId
            onJumpRequested: eventId => screen.jumpToEvent(eventId)
            onListRequested: {
                if (!chat.routes.openPane("pinned"))
                    AppRouter.push(AppRouter.roomPath(screen.roomId) + "/pinned")
            }
        }
        Loader {
            objectName: "chatBirthdayBannerSlot"
            width: parent.width
            height: item ? item.implicitHeight : 0
            active: chat.directPeerUserId !== ""
            sourceComponent: ChatBirthdayBanner { peerUserId: chat.directPeerUserId }
        }
        Row {
            objectName: "locatingRow"
            anchors.horizontalCenter: parent.horizontalCenter
            visible: chat.jumps.isLocatingMessage
            height: visible ? 32 : 0
            spacing: 8
            BusyIndicator {
                width: 16
                height: 16
                anchors.verticalCenter: parent.verticalCenter
                running: parent.visible
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: "Đang tìm tin nhắn..."
                color: Theme.textSecondary
                font: Theme.bodySmall
            }
        }
        Item {
            width: parent.width
            visible: chat.invitation.isInvite
            height: visible ? banner.implicitHeight + 16 : 0
            StrangerSafetyBanner {
                id: banner
                x: 12
                y: 8
                width: parent.width - 24
                isGroup: chat.isGroup
                texts: chat.invitation.bannerTexts
                onAcceptRequested: chat.invitation.accept()
                onDeclineRequested: declineDialog.ask()
            }
        }
        ChatVaultFilterBar {
            width: parent.width
            visible: chat.isSelfChat
            height: visible ? implicitHeight : 0
            selectedIndex: chat.vaultFilter
            onChipSelected: index => chat.vaultFilter = index
        }
        TimelineView {
            id: timeline
            width: parent.width
            height: column.height - y - typingSlot.height - footerSlot.height
            model: chat.timeline
            listState: chat.listState
            errorText: chat.errorText
            loadingOlder: chat.scroll.isLoadingOlder
            compact: chat.appearance.compact === true
            flashEventId: chat.jumps.flashEventId
            selectedEventId: screen.selectedEventId
            restoreOffset: chat.scroll.restoreOffset
            onRestoreDone: chat.scroll.scrollRestored()
            onLoadOlderRequested: chat.scroll.loadOlderMessages()
            onRetryRequested: chat.retry()
            onScrolled: (offset, maxOffset) => chat.scroll.viewScrolled(offset, maxOffset)
            isGroup: chat.isGroup
            roomId: screen.roomId
            flashQuery: chat.jumps.flashSearchQuery
            quickReactionsEnabled: chat.appearance.showQuickReactions !== false
            onReplyRequested: eventId => {
                screen.selectedEventId = ""
                screen.setReplyingTo(eventId)
            }
            onOptionsRequested: eventId => screen.messageOptionsRequested(eventId)
            onContextMenuRequested: (eventId, x, y) => screen.messageContextMenuRequested(eventId, x, y)
            onReadReceiptsRequested: eventId => screen.readReceiptsRequested(eventId)
            onReactionToggled: (eventId, key) => screen.addReaction(eventId, key)
            onReactionUsersRequested: (eventId, reactions) => reactionUsers.show(reactions)
            onKeyRequested: eventId => bubbleActions.requestKey(eventId)
            onIdentityChangeAcknowledged: userId => bubbleActions.acknowledgeIdentityChange(userId)
            onDownloadRequested: (eventId, name, url) => {
                if (chat.messageActionAllowed(eventId))
                    bubbleActions.downloadFile(eventId, name, url, screen)
            }
            onAiRequested: (eventId, name) => {
                if (chat.messageActionAllowed(eventId))
                    mediaAi.get().startFlow(eventId, name, chat.isEncrypted, screen.roomId)
            }
            onLinkRequested: link => bubbleActions.openLink(link)
            onMediaViewerRequested: eventId => screen.openMediaViewer(eventId)
            onRetrySendRequested: eventId => bubbleActions.retrySend(eventId)
            onCallBackRequested: video => chat.routes.callBack(video)
            onProfileRequested: (userId, name, avatar) => unavailable.present("UserProfileModal", {userId: userId, displayName: name, avatarUrl: avatar, roomId: screen.roomId})
            onCreateTaskRequested: text => screen.openTaskDialog(text)
            onRepliedTapped: eventId => chat.jumps.jumpToEvent(eventId, "")
            onThreadRequested: eventId => chat.threads.open(eventId)
            onMessageTapped: eventId => screen.selectedEventId = screen.selectedEventId === eventId ? "" : eventId
            onRetryUploadRequested: key => chat.uploads.retry(key)
            onCancelUploadRequested: key => chat.uploads.cancel(key)
        }
        Loader {
            id: typingSlot
            objectName: "typingRowSlot"
            width: parent.width
            height: item ? item.implicitHeight : 0
            sourceComponent: screen.typingRow
            onLoaded: if ("screen" in item) item.screen = screen
        }
        Loader {
            id: footerSlot
            objectName: "footerSlot"
            width: parent.width
            height: item ? item.implicitHeight : 0
            sourceComponent: screen.footer
            onLoaded: if ("screen" in item) item.screen = screen
        }
    }

    // Files dropped on the room go to the pre-send preview.
    DropArea {
        objectName: "chatDropArea"
        anchors.fill: parent
        enabled: !chat.invitation.isInvite
        onDropped: drop => {
            if (drop.hasUrls && attachMenu.handleDroppedUrls(drop.urls))
                drop.acceptProposedAction()
        }
    }

    ThreadReplyPill {
        x: 16
        width: parent.width - 32
        y: parent.height - height - (chat.scroll.isAwayFromLatest ? 150 : 95)
        visible: chat.threads.noticeLabel !== ""
        label: chat.threads.noticeLabel
        onOpenRequested: chat.threads.openNotice()
        onDismissRequested: chat.threads.dismissNotice()
    }
    JumpToNewestChip {
        x: parent.width - width - 20
        y: parent.height - height - 95
        visible: chat.scroll.isAwayFromLatest
        text: chat.scroll.jumpChipText
        onActivated: chat.scroll.jumpToNewest()
    }

    Component {
        id: defaultTypingRow
        ChatTypingRow { screen: hostScreen }
    }
    Component {
        id: defaultFooter
        ChatComposerFooter {
            screen: hostScreen
            pasteFilter: () => attachMenu.handlePaste()
            onAttachRequested: attachMenu.open()
            onImagesRequested: attachMenu.controller.pickImages()
            onFileRequested: attachMenu.controller.pickFiles()
            onContactCardRequested: contactSheet.show()
            onScreenCaptureRequested: attachMenu.openScreenCapture()
            onAiToolsRequested: attachMenu.aiToolsItem().openToolsSheet()
            onVoiceRequested: attachMenu.controller.recordVoice()
        }
    }

    ChatAttachmentMenu {
        id: attachMenu
        anchors.fill: parent
        roomId: screen.roomId
        composerText: chat.composer.text
        textSending: screen.composer ? screen.composer.controller.isSending : false
        roomEncrypted: chat.isEncrypted
        onComposerTextRequested: text => chat.composer.text = text
        onScrollToBottomRequested: screen.scrollToBottom()
        onPollRequested: screen.openPollDialog()
        onTaskRequested: screen.openTaskDialog("")
        onMediaGalleryRequested: screen.openArchive(0)
        onVoiceRecorderRequested: voiceRecorder.open()
        onAiAssistantRequested: unavailable.present("AiAssistantScreen", {roomId: screen.roomId})
    }
    VoiceRecorderSheet {
        id: voiceRecorder
        roomId: screen.roomId
        onPickFileRequested: attachMenu.controller.pickFiles()
    }
    OnDemand {
        id: messageActions
        anchors.fill: parent
        sourceComponent: MessageActions {
            roomId: screen.roomId
            selfChat: chat.isSelfChat
            languageCode: L10n.languageCode
            onReplyRequested: eventId => screen.setReplyingTo(eventId)
            onEditRequested: eventId => screen.setEditing(eventId)
            onThreadRequested: eventId => chat.threads.open(eventId)
            onTaskRequested: (eventId, body) => screen.openTaskDialog(body)
            onHiddenForMe: eventId => chat.hideForMe(eventId)
            onReactionRequested: (eventId, key) => screen.addReaction(eventId, key)
            onExplainRequested: body => attachMenu.aiToolsItem().explainMessage(body)
            onTranslateRequested: body => attachMenu.aiToolsItem().translateMessage(body)
            onCloudRoomRequested: cloudId => {
                if (!screen.isEmbedded)
                    AppRouter.push(AppRouter.roomPath(cloudId))
            }
        }
    }
    ChatSendContactSheet {
        id: contactSheet
        roomId: screen.roomId
        composerText: chat.composer.text
        onSendTextRequested: text => {
            if (screen.composer)
                screen.composer.controller.sendStandaloneText(text)
        }
        onComposerTextRequested: text => chat.composer.text = text
    }

    Component {
        id: defaultHeader
        RoomHeader { screen: hostScreen }
    }

    Popup {
        id: declineDialog
        objectName: "declineInviteDialog"
        property int sessionAtOpen: 0
        function ask() {
            sessionAtOpen = chat.invitation.sessionGeneration()
            open()
        }
        parent: Overlay.overlay
        anchors.centerIn: parent
        width: Math.min(parent ? parent.width - 48 : 360, 400)
        modal: true
        padding: 20
        background: Rectangle { radius: 16; color: Theme.surface }
        contentItem: Column {
            spacing: 12
            Text {
                objectName: "declineInviteTitle"
                width: declineDialog.availableWidth
                wrapMode: Text.WordWrap
                text: chat.invitation.bannerTexts.confirmTitle || ""
                textFormat: Text.PlainText
                color: Theme.textPrimary
                font: Theme.titleMedium
            }
            Text {
                objectName: "declineInviteText"
                width: declineDialog.availableWidth
                wrapMode: Text.WordWrap
                text: chat.invitation.bannerTexts.confirmText || ""
                textFormat: Text.PlainText
                color: Theme.textSecondary
                font: Theme.bodyMedium
            }
            Row {
                anchors.right: parent.right
                spacing: 8
                Button {
                    objectName: "declineCancel"
                    text: "Hủy"
                    flat: true
                    onClicked: declineDialog.close()
                }
                Button {
                    objectName: "declineConfirm"
                    text: chat.invitation.bannerTexts.confirmButton || ""
                    palette.buttonText: Theme.error
                    onClicked: {
                        declineDialog.close()
                        chat.invitation.decline(declineDialog.sessionAtOpen)
                    }
                }
            }
        }
    }

    ReactionUsersSheet {
        id: reactionUsers
    }
    OnDemand {
        id: mediaAi
        anchors.fill: parent
        sourceComponent: MediaAiSheets {}
    }
    Component {
        id: pollDialog
        CreatePollDialog { onClosed: destroy() }
    }
    Component {
        id: threadView
        ThreadViewScreen { onClosed: destroy() }
    }
    Component {
        id: threadList
        ThreadListScreen {
            onClosed: destroy()
            onThreadRequested: rootId => screen.openThreadView(rootId, "", "")
        }
    }
    Component {
        id: taskDialog
        CreateTaskDialog { onClosed: destroy() }
    }
    Component {
        id: roomMediaViewer
        RoomMediaViewer { onClosed: destroy() }
    }

    OnDemand {
        id: archive
        sourceComponent: MediaGalleryDialog {
            roomId: screen.roomId
            feedbackContext: screen
            onMediaViewerRequested: eventId => screen.openMediaViewer(eventId)
            onCreatePollRequested: screen.openPollDialog()
            onCreateTaskRequested: screen.openTaskDialog("")
        }
    }
    ScreenUnavailableDialog {
        id: unavailable
    }
}
