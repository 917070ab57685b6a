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
    function openMediaViewer(eventId) {
        openOver("../media_viewer/RoomMediaViewer.qml", {roomId: roomId, initialEventId: eventId})
    }
    // Opens a screen or dialog over this one, made from its file on first use
    // so that the room screen loads none of them up front; closing destroys it.
    function openOver(path, properties) {
        const component = Qt.createComponent(path)
        const item = component.createObject(screen, properties)
        if (!item) {
            console.warn(component.errorString())
            return null
        }
        item.closed.connect(() => item.destroy())
        item.open()
        return item
    }
    onMessageContextMenuRequested: (eventId, x, y) => {
        const at = screen.mapFromGlobal(x, y)
        screen.openMessageActions(eventId, at.x, at.y)
    }
    onMessageOptionsRequested: eventId => screen.openMessageSheet(eventId)
    onReadReceiptsRequested: eventId => screen.openMessageReceipts(eventId)
    function openAiTools() { attachMenu.aiToolsItem().openToolsSheet() }
    // A thread over the whole window, at a reply to show when given.
    function openThreadView(rootId, targetEventId, searchQuery) {
        openOver("../threads/ThreadViewScreen.qml", {roomId: screen.roomId, rootEventId: rootId,
                                                     targetEventId: targetEventId || "", searchQuery: searchQuery || ""})
    }
    // The room's threads over the whole window; "all" or "unread" first.
    function openThreadList(filter) {
        const list = openOver("../threads/ThreadListScreen.qml", {roomId: screen.roomId, initialFilter: filter})
        if (list)
            list.threadRequested.connect(rootId => screen.openThreadView(rootId, "", ""))
    }
    // The room's archive on one of its tabs, for the composer's entry and the header's buttons.
    function openArchive(tab) { archive.get().show(tab) }
    function openPollDialog() { openOver("../polls_tasks/CreatePollDialog.qml", {roomId: screen.roomId, host: screen}) }
    // The task dialog, with the chat message it is made from, if any.
    function openTaskDialog(text) {
        openOver("../polls_tasks/CreateTaskDialog.qml", {roomId: screen.roomId, initialText: text, host: screen})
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
        // The invitation's banner and the own notes' filter are made only
        // for the rooms that show them.
        Item {
            width: parent.width
            visible: chat.invitation.isInvite
            height: visible && banner.item ? banner.item.implicitHeight + 16 : 0
            Loader {
                id: banner
                x: 12
                y: 8
                width: parent.width - 24
                active: chat.invitation.isInvite
                sourceComponent: StrangerSafetyBanner {
                    isGroup: chat.isGroup
                    texts: chat.invitation.bannerTexts
                    onAcceptRequested: chat.invitation.accept()
                    onDeclineRequested: declineDialog.get().ask()
                }
            }
        }
        Loader {
            width: parent.width
            active: chat.isSelfChat
            visible: active
            sourceComponent: ChatVaultFilterBar {
                selectedIndex: chat.vaultFilter
                onChipSelected: index => chat.vaultFilter = index
            }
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
            onScrolled: (offset, maxOffset, moving) => chat.scroll.viewScrolled(offset, maxOffset, moving)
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
            onReactionUsersRequested: (eventId, reactions) => reactionUsers.get().show(reactions)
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
            onProfileRequested: (userId, name, avatar) => profileOpener.open({userId: userId, displayName: name, avatarUrl: avatar, roomId: screen.roomId})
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

    Loader {
        x: 16
        width: parent.width - 32
        y: parent.height - height - (chat.scroll.isAwayFromLatest ? 150 : 95)
        active: chat.threads.noticeLabel !== ""
        sourceComponent: ThreadReplyPill {
            label: chat.threads.noticeLabel
            onOpenRequested: chat.threads.openNotice()
            onDismissRequested: chat.threads.dismissNotice()
        }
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
            onContactCardRequested: contactSheet.get().show()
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
        onVoiceRecorderRequested: voiceRecorder.get().open()
        onAiAssistantRequested: unavailable.present("AiAssistantScreen", {roomId: screen.roomId})
    }
    OnDemand {
        id: voiceRecorder
        source: "../voice/VoiceRecorderSheet.qml"
        onLoaded: {
            item.roomId = Qt.binding(() => screen.roomId)
            item.pickFileRequested.connect(() => attachMenu.controller.pickFiles())
        }
    }
    // The sheets below load by address, so that their files load with their
    // first use rather than with every room screen.
    OnDemand {
        id: messageActions
        anchors.fill: parent
        source: "../message_actions/MessageActions.qml"
        onLoaded: {
            item.roomId = Qt.binding(() => screen.roomId)
            item.selfChat = Qt.binding(() => chat.isSelfChat)
            item.languageCode = Qt.binding(() => L10n.languageCode)
            item.replyRequested.connect(eventId => screen.setReplyingTo(eventId))
            item.editRequested.connect(eventId => screen.setEditing(eventId))
            item.threadRequested.connect(eventId => chat.threads.open(eventId))
            item.taskRequested.connect((eventId, body) => screen.openTaskDialog(body))
            item.hiddenForMe.connect(eventId => chat.hideForMe(eventId))
            item.reactionRequested.connect((eventId, key) => screen.addReaction(eventId, key))
            item.explainRequested.connect(body => attachMenu.aiToolsItem().explainMessage(body))
            item.translateRequested.connect(body => attachMenu.aiToolsItem().translateMessage(body))
            item.cloudRoomRequested.connect(cloudId => {
                if (!screen.isEmbedded)
                    AppRouter.push(AppRouter.roomPath(cloudId))
            })
        }
    }
    OnDemand {
        id: contactSheet
        source: "../attachments/ChatSendContactSheet.qml"
        onLoaded: {
            item.roomId = Qt.binding(() => screen.roomId)
            item.composerText = Qt.binding(() => chat.composer.text)
            item.sendTextRequested.connect(text => {
                if (screen.composer)
                    screen.composer.controller.sendStandaloneText(text)
            })
            item.composerTextRequested.connect(text => chat.composer.text = text)
        }
    }

    Component {
        id: defaultHeader
        RoomHeader { screen: hostScreen }
    }

    OnDemand {
        id: declineDialog
        sourceComponent: Popup {
            id: dialog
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
                    width: dialog.availableWidth
                    wrapMode: Text.WordWrap
                    text: chat.invitation.bannerTexts.confirmTitle || ""
                    textFormat: Text.PlainText
                    color: Theme.textPrimary
                    font: Theme.titleMedium
                }
                Text {
                    objectName: "declineInviteText"
                    width: dialog.availableWidth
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
                        onClicked: dialog.close()
                    }
                    Button {
                        objectName: "declineConfirm"
                        text: chat.invitation.bannerTexts.confirmButton || ""
                        palette.buttonText: Theme.error
                        onClicked: {
                            dialog.close()
                            chat.invitation.decline(dialog.sessionAtOpen)
                        }
                    }
                }
            }
        }
    }

    OnDemand {
        id: reactionUsers
        source: "../bubbles/ReactionUsersSheet.qml"
    }
    OnDemand {
        id: mediaAi
        anchors.fill: parent
        source: "../media_ai/MediaAiSheets.qml"
    }

    OnDemand {
        id: archive
        source: "../room_tools/MediaGalleryDialog.qml"
        onLoaded: {
            item.roomId = Qt.binding(() => screen.roomId)
            item.feedbackContext = screen
            item.mediaViewerRequested.connect(eventId => screen.openMediaViewer(eventId))
            item.createPollRequested.connect(() => screen.openPollDialog())
            item.createTaskRequested.connect(() => screen.openTaskDialog(""))
        }
    }
    ScreenUnavailableDialog {
        id: unavailable
    }
    UserProfileOpener {
        id: profileOpener
    }
}
