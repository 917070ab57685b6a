import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Chat

// The actions on one message of the room screen: the desktop context menu,
// the action sheet, the quick reaction popup and the dialogs behind their
// entries. The screen answers the entries that belong to it (reply, edit,
// thread, task) through the signals below.
Item {
    id: actions
    objectName: "messageActions"

    property string roomId
    property bool selfChat: false
    property string languageCode: "vi"
    readonly property alias controller: ops

    signal replyRequested(string eventId)
    signal editRequested(string eventId)
    signal threadRequested(string eventId)
    signal taskRequested(string eventId, string body)
    signal hiddenForMe(string eventId)
    // The user's reaction with that key, added or taken back by the screen.
    signal reactionRequested(string eventId, string key)
    // The message's body for the room's AI tools.
    signal explainRequested(string body)
    signal translateRequested(string body)
    signal cloudRoomRequested(string roomId)

    // The desktop menu at a point of this item; the sheet instead while
    // the window's overlay has no size yet.
    function openContextMenu(eventId, x, y) {
        if (!ops.acceptContextMenuRequest())
            return
        const overlay = Overlay.overlay
        if (!overlay || overlay.width <= 0 || overlay.height <= 0) {
            openSheet(eventId)
            return
        }
        const flags = ops.menuFor(eventId)
        if (!flags.eventId)
            return
        const at = actions.mapToItem(overlay, x, y)
        contextMenu.flags = flags
        contextMenu.place = ops.placeContextMenu(at.x, at.y, overlay.width, overlay.height, contextMenu.entryCount())
        contextMenu.open()
    }
    function openSheet(eventId) {
        const flags = ops.menuFor(eventId)
        if (!flags.eventId)
            return
        sheet.flags = flags
        sheet.open()
    }
    function openQuickReactions(eventId) {
        quickReactions.eventId = eventId
        quickReactions.open()
    }
    function openReceipts(eventId) {
        if (!ops.allowed(eventId))
            return
        ops.receipts.eventId = eventId
        readersSheet.sentAt = ops.receipts.sentAtText(eventId)
        readersSheet.preview = ops.reading.selectableText(eventId)
        readersSheet.open()
    }

    function run(action, flags) {
        const id = flags.eventId
        switch (action) {
        case "reply": actions.replyRequested(id); break
        case "copy": ops.operations.copy(id); break
        case "forward": forwardDialog.ask(id); break
        case "thread": actions.threadRequested(id); break
        case "download": ops.sharing.download(id); break
        case "task": actions.taskRequested(id, flags.body); break
        case "reminder": reminderDialog.ask(id); break
        case "pin": ops.operations.togglePin(id); break
        case "cloud": ops.sharing.saveToCloud(id); break
        case "speak": ops.reading.speak(id); break
        case "aiExplain": actions.explainRequested(flags.body); break
        case "aiTranslate": actions.translateRequested(flags.body); break
        case "edit": if (ops.allowed(id)) actions.editRequested(id); break
        case "deleteForMe": ops.operations.deleteForMe(id); break
        case "recall": recallDialog.ask(id, flags.own); break
        case "report": reportDialog.ask(id); break
        case "star": ops.operations.toggleStar(id); break
        case "template": templateDialog.ask(id, flags.body); break
        case "receipts": openReceipts(id); break
        case "link": ops.sharing.copyLink(id); break
        case "share": ops.sharing.share(id); break
        case "source": sourceDialog.ask(id); break
        case "selectText": textSheet.ask(id); break
        case "moreReactions": openQuickReactions(id); break
        }
    }

    MessageActionsController {
        id: ops
        roomId: actions.roomId
        view: actions
        selfChat: actions.selfChat
        onToastRequested: text => VeskaToast.show(actions, text)
    }
    Connections {
        target: ops.operations
        function onHiddenForMe(eventId) { actions.hiddenForMe(eventId) }
    }
    Connections {
        target: ops.sharing
        function onCloudRoomRequested(roomId) { actions.cloudRoomRequested(roomId) }
    }

    MessageContextMenu {
        id: contextMenu
        reactions: ops.reactions("menu")
        onPicked: action => actions.run(action, flags)
        onReacted: key => actions.reactionRequested(flags.eventId, key)
    }
    MessageActionSheet {
        id: sheet
        reactions: ops.reactions("sheet")
        languageCode: actions.languageCode
        onPicked: action => actions.run(action, flags)
        onReacted: key => actions.reactionRequested(flags.eventId, key)
        onHeldDetails: sourceDialog.ask(flags.eventId)
        onMoreReactionsRequested: emojiPicker.showFor(flags.eventId)
    }

    // The eight quick reactions, centred over the screen.
    Popup {
        id: quickReactions
        objectName: "quickReactionPopup"
        property string eventId
        parent: Overlay.overlay
        anchors.centerIn: parent
        modal: true
        dim: false
        padding: 6
        background: Rectangle { radius: 28; color: Theme.isDark ? "#1E293B" : "#FFFFFF"; border.color: Theme.border }
        contentItem: Row {
            spacing: 2
            Repeater {
                model: ops.reactions("popup")
                delegate: ToolButton {
                    required property string modelData
                    required property int index
                    objectName: "quickReaction_" + index
                    text: modelData.indexOf("❤") >= 0 ? "♥" : modelData
                    palette.buttonText: modelData.indexOf("❤") >= 0 ? "#EF4444" : Theme.textPrimary
                    font.pixelSize: 26
                    font.family: Theme.emojiFontFamily
                    onClicked: {
                        quickReactions.close()
                        actions.reactionRequested(quickReactions.eventId, modelData)
                    }
                }
            }
            ToolButton {
                objectName: "quickReactionMore"
                Accessible.name: "Thêm biểu tượng cảm xúc"
                contentItem: VeskaIcon { implicitWidth: 22; implicitHeight: 22; name: "add_reaction"; color: Theme.textSecondary }
                onClicked: {
                    quickReactions.close()
                    emojiPicker.showFor(quickReactions.eventId)
                }
            }
        }
    }

    MessageConfirmDialog {
        id: recallDialog
        objectName: "recallDialog"
        property string eventId
        function ask(id, own) {
            eventId = id
            title = own ? "Thu hồi tin nhắn?" : "Thu hồi tin nhắn (Admin)?"
            text = own ? "Tin nhắn này sẽ được thu hồi đối với tất cả thành viên trong cuộc trò chuyện."
                       : "Với quyền Quản trị viên, bạn sẽ thu hồi tin nhắn này đối với mọi người."
            open()
        }
        glyph: "↶"
        confirmText: "Thu hồi"
        onConfirmed: ops.operations.recall(eventId)
    }
    MessageConfirmDialog {
        id: reportDialog
        objectName: "reportDialog"
        property string eventId
        function ask(id) { eventId = id; open() }
        title: "Báo cáo tin nhắn vi phạm"
        text: "Bạn có chắc chắn muốn gửi báo cáo nội dung tin nhắn này tới Quản trị viên?"
        confirmText: "Báo cáo"
        onConfirmed: ops.operations.report(eventId)
    }

    MessageEventSourceDialog {
        id: sourceDialog
        controller: ops
    }
    MessageReminderDialog {
        id: reminderDialog
        controller: ops
    }
    MessageForwardDialog {
        id: forwardDialog
        controller: ops
    }
    MessageTemplateDialog {
        id: templateDialog
        controller: ops
    }
    // Each pick is one more reaction to the message; the picker stays open.
    FullEmojiPickerDialog {
        id: emojiPicker
        property string eventId
        function showFor(id) {
            eventId = id
            show()
        }
        onEmojiSelected: emoji => actions.reactionRequested(eventId, emoji)
    }
    MessageTextSheet {
        id: textSheet
        controller: ops
    }
    MessageReadersSheet {
        id: readersSheet
        controller: ops
        onClosed: ops.receipts.eventId = ""
    }
}
