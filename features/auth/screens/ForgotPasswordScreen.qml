import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.Auth
import Tessaly.Widgets
import Tessaly.App

// Asks for the address that receives the password-reset link.
Rectangle {
    id: screen

    color: Theme.background

    ForgotPasswordController {
        id: controller
        onEmailSent: AppRouter.push("/verify")
    }

    VeskaAppBar {
        id: bar
        objectName: "forgotPasswordBar"
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        title: L10n.forgotPasswordLink

        ToolButton {
            objectName: "languageButton"
            contentItem: Text {
                text: "🌐"
                font.pixelSize: 20
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
            onClicked: languageSheet.open()
        }
    }

    Flickable {
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        contentHeight: form.implicitHeight + 48
        clip: true

        ColumnLayout {
            id: form
            width: Math.min(480, screen.width - 48)
            x: (screen.width - width) / 2
            y: 24
            spacing: 16

            VeskaIcon {
                objectName: "lockResetIcon"
                Layout.alignment: Qt.AlignHCenter
                Layout.preferredWidth: 72
                Layout.preferredHeight: 72
                name: "lock_reset"
                color: Theme.primary
            }
            Text {
                objectName: "forgotPasswordHeading"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: L10n.forgotPasswordTitle
                textFormat: Text.PlainText
                font: Theme.headlineSmall
                color: Theme.textPrimary
            }
            Text {
                objectName: "forgotPasswordDescription"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                text: L10n.forgotPasswordDescription
                textFormat: Text.PlainText
                font: Theme.bodyMedium
                color: Theme.textSecondary
            }
            TextField {
                id: emailField
                PlainPlaceholder { field: emailField }
                objectName: "forgotPasswordEmail"
                Layout.fillWidth: true
                placeholderText: L10n.phoneOrEmail
                inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase
                leftPadding: 44
                font.family: Theme.fontFamily
                onAccepted: controller.sendResetLink(text)

                VeskaIcon {
                    anchors.left: parent.left
                    anchors.leftMargin: 12
                    anchors.verticalCenter: parent.verticalCenter
                    width: 20
                    height: 20
                    name: "email_outline"
                    color: Theme.textSecondary
                }
            }
            Text {
                objectName: "password-reset-message"
                Layout.fillWidth: true
                visible: controller.messageLabel.length > 0
                wrapMode: Text.WordWrap
                text: controller.messageLabel.length > 0 ? L10n[controller.messageLabel] : ""
                textFormat: Text.PlainText
                font: Theme.bodyMedium
                color: Theme.textPrimary
            }
            VeskaButton {
                objectName: "sendResetLinkButton"
                Layout.fillWidth: true
                Layout.topMargin: 8
                implicitHeight: 56
                text: L10n.sendVerificationCode
                pressedAction: controller.loading ? null : function() { controller.sendResetLink(emailField.text) }
            }
        }
    }

    LanguageSheet {
        id: languageSheet
        objectName: "languageSheet"
    }
}
