import QtQuick
import QtQuick.Controls
import Tessaly.App

// The question before diary sharing is connected or disconnected; the
// answer closes the dialog first, then asks for the change.
Popup {
    id: dialog
    objectName: "wallDiaryDialog"

    // Whether it asks to disconnect a connected sharing.
    property bool disconnecting: false
    property string displayName

    signal confirmed(bool disconnecting, string displayName)

    function ask(disconnect, name) {
        disconnecting = disconnect
        displayName = name
        open()
    }

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(parent ? parent.width - 48 : 360, 400)
    modal: true
    focus: true
    padding: 20
    background: Rectangle { radius: 16; color: Theme.surface }
    contentItem: Column {
        spacing: 12
        Text {
            objectName: "wallDiaryDialogTitle"
            width: dialog.availableWidth
            wrapMode: Text.WordWrap
            text: dialog.disconnecting ? "Ngắt kết nối Nhật ký?" : "Kết nối chia sẻ Nhật ký"
            textFormat: Text.PlainText
            color: Theme.textPrimary
            font: Theme.titleMedium
        }
        Text {
            objectName: "wallDiaryDialogText"
            width: dialog.availableWidth
            wrapMode: Text.WordWrap
            text: dialog.disconnecting
                  ? "Bạn có chắc muốn ngắt chia sẻ nhật ký bạn bè với " + dialog.displayName + " không?"
                  : "Kết nối với " + dialog.displayName + " để hai bên có thể đón đọc bài viết nhật ký riêng của nhau?"
            textFormat: Text.PlainText
            color: Theme.textSecondary
            font: Theme.bodyMedium
        }
        Row {
            anchors.right: parent.right
            spacing: 8
            Button {
                objectName: "wallDiaryDialogCancel"
                text: dialog.disconnecting ? "Hủy" : "Để sau"
                flat: true
                onClicked: dialog.close()
            }
            Button {
                id: confirm
                objectName: "wallDiaryDialogConfirm"
                text: dialog.disconnecting ? "Ngắt kết nối" : "Kết nối ngay"
                background: Rectangle {
                    radius: 8
                    color: dialog.disconnecting ? "#EF4444" : Theme.primary
                    opacity: confirm.down ? 0.8 : 1
                }
                palette.buttonText: "white"
                onClicked: {
                    dialog.close()
                    dialog.confirmed(dialog.disconnecting, dialog.displayName)
                }
            }
        }
    }
}
