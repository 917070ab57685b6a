import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Security
import Tessaly.Widgets

// The account's first recovery key, or a new one that replaces the keys on
// the server once the user confirmed it; stored on this device once saved.
Item {
    id: screen
    objectName: "recoveryKeySetupScreen"

    function leave() {
        if (AppRouter.canPop())
            AppRouter.pop()
        else
            AppRouter.go("/")
    }
    function handleBack() {
        if (controller.leaveNeedsConfirmation())
            unsavedDialog.open()
        else
            leave()
    }

    RecoveryKeySetupController {
        id: controller
        objectName: "recoveryKeySetupController"
        view: screen
        onReplaceDialogRequested: sso => {
            replaceDialog.needsPassword = !sso
            replaceDialog.ask("")
        }
        onPasswordDialogRequested: password => passwordDialog.ask(password)
        onRestoreRequested: AppRouter.replace("/recovery-key-restore")
        onHomeRequested: AppRouter.go("/")
    }

    Component.onCompleted: Qt.callLater(controller.start)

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
            objectName: "recoverySetupBack"
            anchors.left: parent.left
            anchors.leftMargin: 4
            anchors.verticalCenter: parent.verticalCenter
            contentItem: VeskaIcon { name: "arrow_back"; color: Theme.textPrimary }
            onClicked: screen.handleBack()
        }
        Text {
            anchors.centerIn: parent
            text: "Khóa phục hồi"
            font.family: Theme.fontFamily
            font.pixelSize: 16
            font.weight: Font.DemiBold
            color: Theme.textPrimary
        }
    }

    ScrollView {
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        contentWidth: availableWidth

        ColumnLayout {
            width: Math.min(parent.width - 48, 560)
            x: (parent.width - width) / 2
            spacing: 16
            Item { implicitHeight: 8 }
            SecurityNote {
                iconName: "warning"
                tint: Theme.error
                text: "<b>Quan trọng!</b><br>Lưu khóa này ở nơi an toàn. Đây là cách duy nhất để khôi phục tin nhắn mã hóa nếu bạn mất thiết bị."
                textFormat: Text.StyledText
            }
            Text {
                text: "Khóa phục hồi của bạn"
                font.family: Theme.fontFamily
                font.pixelSize: 16
                font.bold: true
                color: Theme.textPrimary
            }
            Rectangle {
                Layout.fillWidth: true
                implicitHeight: keyBox.implicitHeight + 32
                radius: 12
                color: Theme.surface
                border.color: Theme.border
                ColumnLayout {
                    id: keyBox
                    anchors.fill: parent
                    anchors.margins: 16
                    spacing: 10
                    RecoveryKeyText {
                        objectName: "recoverySetupKey"
                        visible: controller.generatedKey.length > 0
                        font.letterSpacing: 2
                        text: controller.generatedKey
                    }
                    RowLayout {
                        objectName: "recoverySetupGenerating"
                        visible: controller.generatedKey.length === 0 && controller.generating
                        Layout.alignment: Qt.AlignHCenter
                        BusyIndicator { implicitWidth: 24; implicitHeight: 24; running: parent.visible }
                        SecurityDialogText { Layout.fillWidth: false; text: "Đang tạo khóa..." }
                    }
                    ColumnLayout {
                        objectName: "recoverySetupFailure"
                        visible: controller.generatedKey.length === 0 && !controller.generating
                        spacing: 8
                        Text {
                            Layout.alignment: Qt.AlignHCenter
                            text: "Chưa tạo được khóa phục hồi"
                            font.family: Theme.fontFamily
                            font.pixelSize: 15
                            font.bold: true
                            color: Theme.error
                        }
                        SecurityHeading {
                            objectName: "recoverySetupHint"
                            visible: controller.inlineHint.length > 0
                            font.pixelSize: 13
                            text: controller.inlineHint
                        }
                        RowLayout {
                            Layout.alignment: Qt.AlignHCenter
                            Button {
                                objectName: "recoverySetupRetry"
                                text: "Thử lại"
                                onClicked: controller.retryGeneration()
                            }
                            AppButton {
                                objectName: "recoverySetupPasswordRetry"
                                visible: controller.passwordRetryShown
                                text: "Nhập mật khẩu & Thử lại"
                                onClicked: controller.promptPasswordAndRetryReset()
                            }
                        }
                    }
                }
            }
            VeskaButton {
                objectName: "recoverySetupCopy"
                Layout.fillWidth: true
                variant: VeskaButton.Outline
                iconName: "copy"
                text: "Sao chép khóa"
                pressedAction: controller.generatedKey.length > 0 ? () => controller.copyKey() : null
            }
            CheckBox {
                objectName: "recoverySetupSaved"
                text: "Tôi đã lưu khóa này ở nơi an toàn"
                checked: controller.savedConfirmed
                onToggled: controller.savedConfirmed = checked
            }
            SecurityNote {
                iconName: "info_outline"
                tint: "#3B82F6"
                text: "<b>Gợi ý lưu khóa</b><br>✓ Viết ra giấy và cất ở nơi an toàn<br>✓ Lưu vào trình quản lý mật khẩu<br>✓ Đừng chụp ảnh màn hình"
                textFormat: Text.StyledText
            }
            VeskaButton {
                objectName: "recoverySetupContinue"
                Layout.fillWidth: true
                implicitHeight: 56
                text: controller.saving ? "" : "Tiếp tục"
                pressedAction: controller.savedConfirmed && !controller.saving ? () => controller.confirmAndSave() : null
                BusyIndicator {
                    anchors.centerIn: parent
                    width: 24
                    height: 24
                    visible: controller.saving
                    running: visible
                }
            }
            Item { implicitHeight: 16 }
        }
    }

    SecurityPasswordDialog {
        id: replaceDialog
        objectName: "replaceKeysDialog"
        closePolicy: Popup.NoAutoClose
        title: "Tài khoản đã có khóa bảo mật"
        intro: "Tài khoản này đã có khóa phục hồi trên máy chủ.\n\nNếu bạn tạo khóa MỚI, toàn bộ khóa cũ (SSSS, Cross-Signing và bản sao lưu trực tuyến cũ) sẽ được đặt lại. Khóa cũ sẽ mất hiệu lực và bạn sẽ KHÔNG đọc lại được tin nhắn mã hóa cũ — kể cả khi tìm lại khóa cũ sau này.\n\nNếu bạn vẫn còn khóa cũ hoặc thiết bị cũ đang đăng nhập, hãy chọn \"Nhập khóa cũ\"."
        fieldLabel: "Mật khẩu đăng nhập tài khoản"
        helpText: "Bắt buộc để máy chủ Matrix xác thực đặt lại khóa bảo mật"
        blankError: "Vui lòng nhập mật khẩu đăng nhập tài khoản để xác nhận tạo khóa mới"
        cancelLabel: "Nhập khóa cũ"
        confirmLabel: "Vẫn tạo khóa mới"
        destructive: true
        onSubmitted: password => controller.answerReplaceDialog(password)
        onCancelled: controller.answerReplaceDialog(null)
    }

    SecurityPasswordDialog {
        id: passwordDialog
        objectName: "accountPasswordDialog"
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
        title: "Xác nhận mật khẩu tài khoản"
        fieldLabel: "Mật khẩu Matrix"
        hint: "Nhập mật khẩu đăng nhập tài khoản..."
        blankError: "Vui lòng nhập mật khẩu đăng nhập tài khoản"
        confirmLabel: "Xác nhận & Tạo khóa"
        onSubmitted: password => controller.answerPasswordDialog(password)
    }

    SecurityDialog {
        id: unsavedDialog
        objectName: "unsavedKeyDialog"
        width: parent ? Math.min(parent.width - 48, 440) : 0
        title: "Chưa lưu khóa phục hồi"
        contentItem: SecurityDialogText {
            text: "Khóa phục hồi mới đã được tạo trên máy chủ nhưng bạn chưa đánh dấu đã lưu.\n\nHãy sao chép và cất giữ khóa này ở nơi an toàn trước khi rời màn hình để không bị mất quyền khôi phục tin nhắn về sau."
        }
        footer: RowLayout {
            Item { Layout.fillWidth: true }
            Button {
                objectName: "unsavedKeyLeave"
                Layout.bottomMargin: 12
                flat: true
                palette.buttonText: Theme.error
                text: "Vẫn thoát"
                onClicked: {
                    unsavedDialog.close()
                    screen.leave()
                }
            }
            Button {
                objectName: "unsavedKeyStay"
                Layout.rightMargin: 12
                Layout.bottomMargin: 12
                highlighted: true
                text: "Ở lại lưu khóa"
                onClicked: unsavedDialog.close()
            }
        }
    }
}
