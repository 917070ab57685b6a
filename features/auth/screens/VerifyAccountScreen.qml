import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.Auth
import Tessaly.Widgets
import Tessaly.App

// Takes the new password; the change goes through once the e-mail link was opened.
Rectangle {
    id: screen

    color: Theme.background

    VerifyAccountController {
        id: controller
        onPasswordCleared: passwordField.clear()
        onCloseRequested: {
            if (AppRouter.canPop())
                AppRouter.pop()
        }
    }

    // The typed password goes with the page.
    Component.onDestruction: passwordField.clear()

    Flickable {
        anchors.fill: parent
        contentHeight: column.implicitHeight + 48
        clip: true

        ColumnLayout {
            id: column
            width: Math.min(480, screen.width - 48)
            x: (screen.width - width) / 2
            y: Math.max(24, (screen.height - implicitHeight) / 2)
            spacing: 16

            VeskaIcon {
                objectName: "emailReadIcon"
                Layout.alignment: Qt.AlignHCenter
                Layout.preferredWidth: 72
                Layout.preferredHeight: 72
                name: "mark_email_read"
                color: Theme.primary
            }
            Text {
                objectName: "verifyTitle"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: "Kiểm tra email"
                font: Theme.headlineSmall
                color: Theme.textPrimary
            }
            Text {
                objectName: "verifyDescription"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                text: "Mở liên kết xác minh trong email, sau đó đặt mật khẩu mới. Chúng tôi chỉ hoàn tất khi máy chủ xác nhận."
                font: Theme.bodyMedium
                color: Theme.textSecondary
            }
            TextField {
                id: passwordField
                objectName: "newPasswordField"
                Layout.fillWidth: true
                placeholderText: "Mật khẩu mới"
                echoMode: TextInput.Password
                font.family: Theme.fontFamily
                onAccepted: controller.submitNewPassword(text)
            }
            BusyIndicator {
                objectName: "verifySpinner"
                Layout.alignment: Qt.AlignHCenter
                visible: controller.submitting
                running: visible
            }
            Text {
                objectName: "verification-message"
                Layout.fillWidth: true
                visible: controller.message.length > 0
                wrapMode: Text.WordWrap
                text: controller.message
                textFormat: Text.PlainText
                font: Theme.bodyMedium
                color: Theme.textPrimary
            }
            VeskaButton {
                objectName: "resetPasswordButton"
                Layout.fillWidth: true
                implicitHeight: 56
                text: "Đặt lại mật khẩu"
                pressedAction: controller.submitting ? null : function() { controller.submitNewPassword(passwordField.text) }
            }
            VeskaButton {
                objectName: "cancelResetButton"
                Layout.fillWidth: true
                implicitHeight: 56
                variant: VeskaButton.Outline
                text: "Huỷ"
                pressedAction: function() { controller.cancel() }
            }
        }
    }
}
