import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets

// Gives a stored conversation another title.
Dialog {
    id: dialog
    objectName: "aiRenameDialog"

    property string sessionId
    signal renamed(string sessionId, string title)

    function openFor(id, title) {
        sessionId = id
        field.text = title
        open()
    }

    parent: Overlay.overlay
    modal: true
    width: parent ? Math.min(parent.width - 32, 400) : 360
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? (parent.height - height) / 2 : 0
    title: "Đổi tên cuộc trò chuyện"
    onOpened: field.forceActiveFocus()

    contentItem: TextField {
        id: field
        objectName: "aiRenameField"
        placeholderText: "Nhập tên mới..."
        font: Theme.bodyMedium
        onAccepted: saveButton.clicked()
    }
    footer: DialogButtonBox {
        Button {
            objectName: "aiRenameCancel"
            text: "Hủy"
            flat: true
            onClicked: dialog.close()
        }
        Button {
            id: saveButton
            objectName: "aiRenameSave"
            text: "Lưu"
            highlighted: true
            onClicked: {
                if (field.text.trim().length > 0)
                    dialog.renamed(dialog.sessionId, field.text.trim())
                dialog.close()
            }
        }
    }
}
