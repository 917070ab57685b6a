import QtQuick
import QtQuick.Controls
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Chat

// The room screen: header, the locating row, the invitation banner, the
// timeline, the typing row and the composer footer, with the thread notice
// and the jump-to-newest chip over them. The desktop frame embeds it with
// its actions; elsewhere it stands alone and the actions stay null.
FocusScope {
    id: screen
    objectName: "chatDetailScreen"

    property string roomId
    property bool isEmbedded: false
    // The frame's actions; a null one is never called.
    property var openThreadsAction: null
    property var openThreadAction: null
    property var openRoomInfoAction: null
    property var openPinnedAction: null
    property var openSearchAction: null
    property var closeRoomAction: null
    // Filled by their own screens; each is given this screen as `screen`.
    property Component header: defaultHeader
    property Component footer: null
    property Component typingRow: null

    readonly property ChatDetailController controller: state
    readonly property var replyingTo: state.replyingTo
    readonly property var editingMessage: state.editingMessage
    // The composer's text, kept in the room's draft.
    property alias composerText: state.composerText
    property string selectedEventId

    // The composer takes the focus.
    signal composerFocusRequested()

    function setReplyingTo(message) { state.setReplyingTo(typeof message === "string" ? message : message.eventId) }
    function setEditing(message) { state.setEditing(typeof message === "string" ? message : message.eventId) }
    function clearReplyEdit() { state.clearReplyEdit() }
    function scrollToBottom() { timeline.scrollToNewest() }
    function jumpToEvent(eventId, searchQuery) { state.jumpToEvent(eventId, searchQuery || "") }
    function call(action, argument) {
        if (typeof action === "function")
            action(argument)
    }

    ChatDetailController {
        id: state
        roomId: screen.roomId
        embedded: screen.isEmbedded
        languageCode: L10n.languageCode
        onFeedback: (text, durationMs, error) => SnackBar.show(screen, text, durationMs)
        onScrollToNewestRequested: animated => timeline.scrollToNewest()
        onPositionRequested: (row, eventId) => state.jumpPositioned(eventId, timeline.showRow(row))
        onComposerFocusRequested: screen.composerFocusRequested()
        onThreadRequested: (rootId, rootLoaded, focusEventId) => {
            if (screen.isEmbedded) {
                if (typeof screen.openThreadAction === "function")
                    screen.openThreadAction(rootId)
                else if (rootLoaded)
                    screen.call(screen.openThreadsAction)
            } else {
                unavailable.present("ThreadViewScreen", {roomId: screen.roomId, threadRootId: rootId, eventId: focusEventId})
            }
        }
        onRoomClosed: {
            if (screen.isEmbedded)
                screen.call(screen.closeRoomAction)
            else
                AppRouter.go("/chat")
        }
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.isDark ? "#0F172A" : "#EBF1F7"
    }
    ChatBackground {
        anchors.fill: parent
        settings: state.appearance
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
        Row {
            objectName: "locatingRow"
            anchors.horizontalCenter: parent.horizontalCenter
            visible: state.isLocatingMessage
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
            visible: state.isInvite
            height: visible ? banner.implicitHeight + 16 : 0
            StrangerSafetyBanner {
                id: banner
                x: 12
                y: 8
                width: parent.width - 24
                isGroup: state.isGroup
                texts: state.bannerTexts
                onAcceptRequested: state.acceptInvite()
                onDeclineRequested: declineDialog.ask()
            }
        }
        TimelineView {
            id: timeline
            width: parent.width
            height: column.height - y - typingSlot.height - footerSlot.height
            model: state.timeline
            listState: state.listState
            errorText: state.errorText
            loadingOlder: state.isLoadingOlder
            compact: state.appearance.compact === true
            flashEventId: state.flashEventId
            selectedEventId: screen.selectedEventId
            onLoadOlderRequested: state.loadOlderMessages()
            onRetryRequested: state.retry()
            onScrolled: (offset, maxOffset) => state.viewScrolled(offset, maxOffset)
            onReplyRequested: eventId => screen.setReplyingTo(eventId)
            onRepliedTapped: eventId => state.jumpToEvent(eventId, "")
            onThreadRequested: eventId => state.openThread(eventId)
            onMessageTapped: eventId => screen.selectedEventId = screen.selectedEventId === eventId ? "" : eventId
            onRetryUploadRequested: key => state.retryPendingUpload(key)
            onCancelUploadRequested: key => state.cancelPendingUpload(key)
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

    ThreadReplyPill {
        x: 16
        width: parent.width - 32
        y: parent.height - height - (state.isAwayFromLatest ? 150 : 95)
        visible: state.threadNoticeLabel !== ""
        label: state.threadNoticeLabel
        onOpenRequested: state.openThreadNotice()
        onDismissRequested: state.dismissThreadNotice()
    }
    JumpToNewestChip {
        x: parent.width - width - 20
        y: parent.height - height - 95
        visible: state.isAwayFromLatest
        text: state.jumpChipText
        onActivated: state.jumpToNewest()
    }

    Component {
        id: defaultHeader
        Rectangle {
            objectName: "chatHeader"
            implicitHeight: 56
            color: Theme.appBarBackground
            Text {
                objectName: "chatHeaderTitle"
                anchors.verticalCenter: parent.verticalCenter
                x: 16
                width: parent.width - 32
                text: state.chatName
                elide: Text.ElideRight
                color: Theme.appBarForeground
                font: Theme.titleMedium
            }
        }
    }

    Dialog {
        id: declineDialog
        objectName: "declineInviteDialog"
        property int sessionAtOpen: 0
        function ask() {
            sessionAtOpen = state.sessionGeneration()
            open()
        }
        anchors.centerIn: parent
        modal: true
        title: state.bannerTexts.confirmTitle || ""
        Label {
            objectName: "declineInviteText"
            width: Math.min(screen.width - 80, 360)
            wrapMode: Text.WordWrap
            text: state.bannerTexts.confirmText || ""
        }
        footer: DialogButtonBox {
            Button {
                objectName: "declineCancel"
                text: "Hủy"
                flat: true
                DialogButtonBox.buttonRole: DialogButtonBox.RejectRole
            }
            Button {
                objectName: "declineConfirm"
                text: state.bannerTexts.confirmButton || ""
                palette.buttonText: Theme.error
                DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole
            }
        }
        onAccepted: state.declineInvite(sessionAtOpen)
    }

    ScreenUnavailableDialog {
        id: unavailable
    }
}
