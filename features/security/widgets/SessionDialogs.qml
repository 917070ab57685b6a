import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets

// The questions of the session screen: sign-out confirmations, the account
// password for the homeserver, the browser step and renaming.
Item {
    id: dialogs

    property var controller
    property string renamedDevice

    function confirm(title, body, confirmLabel) {
        confirmDialog.title = title
        confirmBody.text = body
        confirmDialog.confirmLabel = confirmLabel
        confirmDialog.open()
    }
    function askPassword(actionText) {
        passwordPrompt.text = "Máy chủ yêu cầu xác nhận mật khẩu để " + actionText + ":"
        passwordField.text = ""
        passwordDialog.open()
        passwordField.forceActiveFocus()
    }
    function askBrowser() {
        browserDialog.open()
    }
    function rename(deviceId, name) {
        renamedDevice = deviceId
        renameField.text = name
        renameDialog.open()
        renameField.forceActiveFocus()
    }

    SessionDialog {
        id: confirmDialog
        objectName: "sessionConfirmDialog"
        destructive: true
        onAnswered: confirmed => dialogs.controller.answerConfirmation(confirmed)
        Text {
            id: confirmBody
            objectName: "sessionConfirmBody"
            Layout.fillWidth: true
            wrapMode: Text.Wrap
            color: Theme.textPrimary
            font.family: Theme.fontFamily
            font.pixelSize: 14
        }
    }

    SessionDialog {
        id: passwordDialog
        objectName: "sessionPasswordDialog"
        title: "Xác thực bảo mật Matrix (UIA)"
        confirmLabel: "Xác nhận"
        onAnswered: confirmed => {
            // Exactly as typed, then gone from the field.
            dialogs.controller.answerPassword(passwordField.text, confirmed)
            passwordField.text = ""
        }
        Text {
            id: passwordPrompt
            Layout.fillWidth: true
            wrapMode: Text.Wrap
            color: Theme.textPrimary
            font.family: Theme.fontFamily
            font.pixelSize: 14
        }
        TextField {
            id: passwordField
            color: Theme.textPrimary
            placeholderTextColor: Theme.textSecondary
            background: Rectangle {
                implicitHeight: 44
                radius: 10
                color: Theme.background
                border.color: parent.activeFocus ? Theme.primary : Theme.border
            }
            objectName: "sessionPasswordField"
            Layout.fillWidth: true
            placeholderText: "Mật khẩu tài khoản"
            echoMode: TextInput.Password
            passwordCharacter: "•"
            leftPadding: 36
            font.family: Theme.fontFamily
            VeskaIcon {
                anchors.left: parent.left
                anchors.leftMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                width: 20
                height: 20
                name: "lock"
                color: Theme.textSecondary
            }
            onAccepted: passwordDialog.answer(true)
        }
    }

    SessionDialog {
        id: browserDialog
        objectName: "sessionBrowserDialog"
        title: "Xác thực trên trình duyệt"
        confirmLabel: "Đã hoàn tất"
        onAnswered: confirmed => dialogs.controller.answerBrowser(confirmed)
        Text {
            Layout.fillWidth: true
            wrapMode: Text.Wrap
            text: "Hoàn tất xác thực trên trang máy chủ vừa mở, sau đó chọn Đã hoàn tất. Mở trình duyệt chưa đồng nghĩa xác thực thành công."
            color: Theme.textPrimary
            font.family: Theme.fontFamily
            font.pixelSize: 14
        }
    }

    SessionDialog {
        id: renameDialog
        objectName: "sessionRenameDialog"
        title: "Đổi tên thiết bị"
        confirmLabel: "Lưu"
        onAnswered: confirmed => {
            if (confirmed)
                dialogs.controller.renameDevice(dialogs.renamedDevice, renameField.text)
        }
        Label {
            text: "Tên thiết bị"
            color: Theme.textSecondary
            font.family: Theme.fontFamily
            font.pixelSize: 12
        }
        TextField {
            id: renameField
            color: Theme.textPrimary
            placeholderTextColor: Theme.textSecondary
            background: Rectangle {
                implicitHeight: 44
                radius: 10
                color: Theme.background
                border.color: parent.activeFocus ? Theme.primary : Theme.border
            }
            objectName: "sessionRenameField"
            Layout.fillWidth: true
            placeholderText: "Ví dụ: Veska Điện Thoại, Laptop Công Ty..."
            font.family: Theme.fontFamily
            onAccepted: renameDialog.answer(true)
        }
    }
}
