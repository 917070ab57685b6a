import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Security
import Tessaly.Widgets

// Cross-signing, secret storage and key backup in one step, authorised with
// the account password; the new recovery key stays shown until it is saved.
Item {
    id: screen
    objectName: "bootstrapCrossSigningScreen"

    readonly property bool secured: status.setupState === "complete" || status.hasCrossSigningKeys

    E2EEStatusController {
        id: status
        objectName: "e2eeStatusController"
        view: screen
    }

    BootstrapCrossSigningController {
        id: controller
        objectName: "bootstrapController"
        view: screen
        onReplaceWarningRequested: replaceWarning.open()
        onRestoreRequested: AppRouter.replace("/recovery-key-restore")
    }

    Component.onCompleted: controller.detectLoginMethod()

    Rectangle {
        anchors.fill: parent
        color: Theme.background
    }

    Rectangle {
        id: bar
        width: parent.width
        height: 56
        color: Theme.surface
        ToolButton {
            objectName: "bootstrapClose"
            anchors.left: parent.left
            anchors.leftMargin: 4
            anchors.verticalCenter: parent.verticalCenter
            contentItem: VeskaIcon { name: "close"; color: Theme.textPrimary }
            onClicked: AppRouter.pop()
        }
        Text {
            anchors.centerIn: parent
            text: "Secure Account Setup"
            font.family: Theme.fontFamily
            font.pixelSize: 16
            font.weight: Font.DemiBold
            color: Theme.textPrimary
        }
    }

    Item {
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom

        BusyIndicator {
            objectName: "bootstrapDetecting"
            anchors.centerIn: parent
            visible: controller.detectingLoginMethod
            running: visible
        }

        ColumnLayout {
            objectName: "bootstrapSsoNotice"
            visible: !controller.detectingLoginMethod && controller.ssoAccount
            anchors.centerIn: parent
            width: Math.min(parent.width - 48, 460)
            spacing: 14
            SecurityHeroIcon { Layout.alignment: Qt.AlignHCenter; iconName: "admin_panel_settings"; size: 80 }
            SecurityHeading { title: true; text: "Thiết lập bảo mật qua Orvex Account" }
            SecurityHeading { text: "Tài khoản của bạn đăng nhập bằng Orvex Account (SSO) nên không có mật khẩu Matrix riêng để xác thực Cross-Signing trong ứng dụng. Vui lòng liên hệ Quản trị hệ thống để hoàn tất thiết lập bảo mật tài khoản." }
            VeskaButton {
                objectName: "bootstrapSsoUnderstood"
                Layout.alignment: Qt.AlignHCenter
                variant: VeskaButton.Outline
                text: "Đã hiểu"
                pressedAction: () => AppRouter.pop()
            }
        }

        ScrollView {
            objectName: "bootstrapContent"
            visible: !controller.detectingLoginMethod && !controller.ssoAccount
            anchors.fill: parent
            contentWidth: availableWidth

            ColumnLayout {
                width: Math.min(parent.width, 560)
                x: (parent.width - width) / 2
                spacing: 14
                Item { implicitHeight: 12 }
                SecurityHeroIcon { Layout.alignment: Qt.AlignHCenter; iconName: "shield"; size: 80 }
                SecurityHeading {
                    objectName: "bootstrapTitle"
                    Layout.leftMargin: 24; Layout.rightMargin: 24
                    title: true
                    text: screen.secured ? "Account Secured!" : "Set up Cross-Signing"
                }
                SecurityHeading {
                    Layout.leftMargin: 24; Layout.rightMargin: 24
                    text: screen.secured
                          ? "Your account is now secured with cross-signing. You can verify other devices and users."
                          : "Cross-signing allows you to verify your own devices and verify other users for end-to-end security. We will set up a secure key storage for you."
                }
                SecurityNote {
                    objectName: "bootstrapError"
                    Layout.leftMargin: 24; Layout.rightMargin: 24
                    visible: status.error.length > 0
                    iconName: "error_outline"
                    tint: Theme.error
                    text: status.error
                }
                BusyIndicator {
                    objectName: "bootstrapLoading"
                    Layout.alignment: Qt.AlignHCenter
                    visible: status.loading
                    running: visible
                }

                ColumnLayout {
                    objectName: "bootstrapForm"
                    visible: !status.loading && !screen.secured && status.recoveryKey.length === 0
                    Layout.leftMargin: 24; Layout.rightMargin: 24
                    spacing: 8
                    Text {
                        text: "Matrix Account Password (Required)"
                        font.family: Theme.fontFamily
                        font.pixelSize: 14
                        font.weight: Font.DemiBold
                        color: Theme.error
                    }
                    SecurityPasswordField {
                        id: password
                        objectName: "bootstrapPassword"
                        placeholderText: "Enter your Matrix password"
                    }
                    SecurityDialogText { font.pixelSize: 12; text: "Your password is required to verify this security setup with the server." }
                    Text {
                        Layout.topMargin: 8
                        text: "Security Passphrase (Optional)"
                        font.family: Theme.fontFamily
                        font.pixelSize: 14
                        font.weight: Font.DemiBold
                        color: Theme.textPrimary
                    }
                    SecurityPasswordField {
                        id: passphrase
                        objectName: "bootstrapPassphrase"
                        placeholderText: "Enter a strong passphrase"
                    }
                    SecurityDialogText { font.pixelSize: 12; text: "This passphrase will anchor your security. If you lose it, you may lose access to your encrypted messages." }
                    VeskaButton {
                        objectName: "bootstrapSetup"
                        Layout.fillWidth: true
                        Layout.topMargin: 8
                        text: "Setup Security"
                        pressedAction: () => controller.startSetup(password.text, passphrase.text)
                    }
                }

                ColumnLayout {
                    objectName: "bootstrapKeyView"
                    visible: !status.loading && status.recoveryKey.length > 0
                    Layout.leftMargin: 24; Layout.rightMargin: 24
                    spacing: 8
                    Rectangle {
                        Layout.fillWidth: true
                        implicitHeight: keyColumn.implicitHeight + 24
                        radius: 12
                        color: Theme.surface
                        border.color: Theme.border
                        ColumnLayout {
                            id: keyColumn
                            anchors.fill: parent
                            anchors.margins: 12
                            RowLayout {
                                Text {
                                    Layout.fillWidth: true
                                    text: "Your Recovery Key"
                                    font.family: Theme.fontFamily
                                    font.pixelSize: 15
                                    font.bold: true
                                    color: Theme.textPrimary
                                }
                                ToolButton {
                                    objectName: "bootstrapCopyKey"
                                    ToolTip.visible: hovered
                                    ToolTip.text: "Copy Key"
                                    contentItem: VeskaIcon { name: "copy"; color: Theme.primary }
                                    onClicked: controller.copyRecoveryKey(status.recoveryKey)
                                }
                            }
                            RecoveryKeyText {
                                objectName: "bootstrapRecoveryKey"
                                font.family: "Courier"
                                text: status.recoveryKey
                            }
                        }
                    }
                    CheckBox {
                        id: saved
                        objectName: "bootstrapSavedConfirmed"
                        text: "I have saved this recovery key securely."
                    }
                    VeskaButton {
                        objectName: "bootstrapDone"
                        Layout.fillWidth: true
                        text: "Done"
                        pressedAction: saved.checked ? () => AppRouter.pop() : null
                    }
                }
                Item { implicitHeight: 16 }
            }
        }
    }

    SecurityDialog {
        id: replaceWarning
        objectName: "bootstrapReplaceWarning"
        property bool replace: false
        width: parent ? Math.min(parent.width - 48, 460) : 0
        closePolicy: Popup.NoAutoClose
        title: "Tài khoản đã có khóa bảo mật"
        onAboutToShow: replace = false
        onClosed: controller.answerReplaceWarning(replace)
        contentItem: SecurityDialogText {
            text: "Tiếp tục sẽ đặt lại toàn bộ khóa cũ (SSSS, Cross-Signing và bản sao lưu trực tuyến). Khóa cũ mất hiệu lực và bạn sẽ KHÔNG đọc lại được tin nhắn mã hóa cũ.\n\nNếu bạn còn khóa cũ hoặc thiết bị cũ đang đăng nhập, hãy chọn \"Nhập khóa cũ\"."
        }
        footer: RowLayout {
            Item { Layout.fillWidth: true }
            Button {
                objectName: "bootstrapUseOldKeys"
                Layout.bottomMargin: 12
                flat: true
                text: "Nhập khóa cũ"
                onClicked: replaceWarning.close()
            }
            Button {
                objectName: "bootstrapResetAnyway"
                Layout.rightMargin: 12
                Layout.bottomMargin: 12
                flat: true
                palette.buttonText: Theme.error
                text: "Vẫn đặt lại khóa"
                onClicked: {
                    replaceWarning.replace = true
                    replaceWarning.close()
                }
            }
        }
    }
}
