import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Chat

// A progress note for a task. save(text) answers false for a blank note,
// which keeps the dialog open; each opening starts with an empty field.
MessageDialogFrame {
    id: dialog
    objectName: "taskNoteDialog"

    property string hint: "Nhập tiến độ công việc (VD: Đã làm xong phần 1, đang xử lý phần 2)..."
    property var save: null

    function ask() {
        field.text = ""
        open()
        field.forceActiveFocus()
    }

    title: "📝 Ghi chú tiến độ"
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside

    ChatTextArea {
        id: field
        objectName: "taskNoteField"
        Layout.fillWidth: true
        Layout.preferredHeight: 80
        wrapMode: TextEdit.Wrap
        placeholderText: dialog.hint
    }
    buttons: [
        MessageDialogButton { objectName: "taskNoteCancel"; text: "Hủy"; flat: true; onClicked: dialog.close() },
        MessageDialogButton {
            objectName: "taskNoteSave"
            text: "Lưu ghi chú"
            highlighted: true
            onClicked: {
                if (field.text.trim().length === 0)
                    return
                const note = field.text
                dialog.close()
                if (typeof dialog.save === "function")
                    dialog.save(note)
            }
        }
    ]
}
