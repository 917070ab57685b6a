import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Chat

// Keeps the message's text among the composer's quick messages.
MessageDialogFrame {
    id: dialog
    objectName: "templateDialog"

    required property MessageActionsController controller
    property string eventId
    property string body

    function ask(id, text) {
        eventId = id
        body = text
        open()
    }

    title: "Tạo tin nhắn nhanh"

    Text { text: "Nội dung mẫu:"; color: Theme.textSecondary; font: Theme.bodySmall }
    Text {
        objectName: "templateBody"
        Layout.fillWidth: true
        text: dialog.body
        wrapMode: Text.Wrap
        maximumLineCount: 3
        elide: Text.ElideRight
        textFormat: Text.PlainText
        color: Theme.textPrimary
    }

    buttons: [
        MessageDialogButton { objectName: "templateCancel"; text: "Hủy"; onClicked: dialog.close() },
        MessageDialogButton {
            objectName: "templateSave"
            text: "Lưu mẫu"
            highlighted: true
            onClicked: {
                dialog.close()
                dialog.controller.reading.saveTemplate(dialog.eventId)
            }
        }
    ]
}
