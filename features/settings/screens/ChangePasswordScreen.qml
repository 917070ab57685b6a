import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Settings

// Replaces the password of the active account, or explains why it cannot be done here.
Rectangle {
    id: root
    objectName: "changePasswordScreen"
    color: Theme.background

    readonly property bool showsForm: controller.mode === "reauthWithPassword"
    readonly property bool showsVerification: controller.mode === "verifyByEmail"
                                              || controller.mode === "browserFallback"

    ChangePasswordController {
        id: controller
        objectName: "changePasswordController"
        view: root
        onSucceeded: {
            currentField.text = ""
            newField.text = ""
            confirmField.text = ""
            AppRouter.pop()
        }
        Component.onCompleted: detect()
    }

    AccountScreenBar {
        id: bar
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        title: "Đổi mật khẩu"
        onBackRequested: AppRouter.pop()
    }

    Item {
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom

        BusyIndicator {
            objectName: "changePasswordChecking"
            anchors.centerIn: parent
            visible: controller.checking
            running: visible
        }

        ColumnLayout {
            objectName: "changePasswordUnavailable"
            visible: !controller.checking && !root.showsForm && !root.showsVerification
            anchors.centerIn: parent
            width: Math.min(parent.width - 48, 480)
            spacing: 16

            VeskaIcon {
                Layout.alignment: Qt.AlignHCenter
                Layout.preferredWidth: 56
                Layout.preferredHeight: 56
                name: controller.mode === "contactAdmin" ? "admin_panel_settings" : "info_outline"
                color: Theme.primary
            }
            Text {
                objectName: "changePasswordUnavailableTitle"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: controller.mode === "contactAdmin" ? "Đăng nhập bằng Orvex Account" : "Chưa thể đổi tại đây"
                textFormat: Text.PlainText
                color: Theme.textPrimary
                font.family: Theme.fontFamily
                font.pixelSize: 18
                font.bold: true
            }
            Text {
                textFormat: Text.PlainText
                objectName: "changePasswordUnavailableMessage"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: controller.message !== "" ? controller.message
                                                : "Máy chủ này chưa hỗ trợ đổi mật khẩu từ ứng dụng. Vui lòng liên hệ Quản trị hệ thống."
                color: Theme.textSecondary
                font.family: Theme.fontFamily
                font.pixelSize: 14
            }
            VeskaButton {
                objectName: "changePasswordUnderstood"
                Layout.alignment: Qt.AlignHCenter
                variant: VeskaButton.Outline
                text: "Đã hiểu"
                pressedAction: () => AppRouter.pop()
            }
        }

        ColumnLayout {
            objectName: "changePasswordVerification"
            visible: !controller.checking && root.showsVerification
            anchors.centerIn: parent
            width: Math.min(parent.width - 48, 480)
            spacing: 16

            VeskaIcon {
                Layout.alignment: Qt.AlignHCenter
                Layout.preferredWidth: 56
                Layout.preferredHeight: 56
                name: "mark_email_read"
                color: Theme.primary
            }
            Text {
                objectName: "changePasswordVerificationTitle"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: controller.mode === "verifyByEmail" ? "Cần xác minh email" : "Hoàn tất xác thực trên trình duyệt"
                textFormat: Text.PlainText
                color: Theme.textPrimary
                font.family: Theme.fontFamily
                font.pixelSize: 18
                font.bold: true
            }
            Text {
                textFormat: Text.PlainText
                objectName: "changePasswordVerificationText"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: controller.mode === "verifyByEmail"
                      ? "Máy chủ yêu cầu xác minh email trong trang bảo mật của máy chủ. Ứng dụng sẽ không xác nhận đổi mật khẩu cho đến khi máy chủ trả kết quả."
                      : "Máy chủ yêu cầu một bước xác thực mà ứng dụng chưa hỗ trợ trực tiếp. Hoàn tất bước đó trên trang của máy chủ."
                color: Theme.textSecondary
                font.family: Theme.fontFamily
                font.pixelSize: 14
            }
            VeskaButton {
                objectName: "changePasswordOpenFallback"
                Layout.alignment: Qt.AlignHCenter
                text: "Mở trang xác minh"
                pressedAction: controller.fallbackAvailable ? () => controller.openFallback() : null
            }
            VeskaButton {
                objectName: "changePasswordCancel"
                Layout.alignment: Qt.AlignHCenter
                variant: VeskaButton.Outline
                text: "Hủy"
                pressedAction: () => AppRouter.pop()
            }
        }

        ScrollView {
            objectName: "changePasswordForm"
            visible: !controller.checking && root.showsForm
            anchors.fill: parent
            contentWidth: availableWidth

            ColumnLayout {
                width: parent.width
                spacing: 16

                Item { Layout.preferredHeight: 8 }

                AccountPasswordField {
                    id: currentField
                    objectName: "current-password"
                    Layout.fillWidth: true
                    Layout.leftMargin: 24
                    Layout.rightMargin: 24
                    label: "Mật khẩu hiện tại"
                }
                AccountPasswordField {
                    id: newField
                    objectName: "new-password"
                    Layout.fillWidth: true
                    Layout.leftMargin: 24
                    Layout.rightMargin: 24
                    label: "Mật khẩu mới"
                }
                AccountPasswordField {
                    id: confirmField
                    objectName: "confirm-password"
                    Layout.fillWidth: true
                    Layout.leftMargin: 24
                    Layout.rightMargin: 24
                    label: "Nhập lại mật khẩu mới"
                }
                Button {
                    id: submit
                    objectName: "changePasswordSubmit"
                    Layout.fillWidth: true
                    Layout.leftMargin: 24
                    Layout.rightMargin: 24
                    Layout.preferredHeight: 48
                    enabled: !controller.submitting
                    text: "Cập nhật mật khẩu"
                    onClicked: controller.changePassword(currentField.text, newField.text, confirmField.text)
                    background: Rectangle {
                        radius: height / 2
                        color: submit.enabled ? Theme.primary
                                              : Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, 0.6)
                    }
                    contentItem: Item {
                        BusyIndicator {
                            objectName: "changePasswordSubmitSpinner"
                            anchors.centerIn: parent
                            width: 20
                            height: 20
                            visible: controller.submitting
                            running: visible
                            palette.dark: "white"
                        }
                        Text {
                            anchors.centerIn: parent
                            visible: !controller.submitting
                            text: submit.text
                            textFormat: Text.PlainText
                            color: "white"
                            font.family: Theme.fontFamily
                            font.pixelSize: 15
                            font.weight: Font.DemiBold
                        }
                    }
                }
            }
        }
    }
}
