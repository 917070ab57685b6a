import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Settings

// Ends the active account for good: on the homeserver with the password,
// or through the organisation's portal and e-mail for single sign-on.
Rectangle {
    id: root
    objectName: "deleteAccountScreen"
    color: Theme.background

    readonly property color danger: Theme.error

    DeleteAccountController {
        id: controller
        objectName: "deleteAccountController"
        view: root
        passwordMissingText: L10n.enterCurrentPassword
        deletedText: L10n.accountDeleted
        onConfirmationRequested: confirmDialog.open()
        onDeactivated: passwordField.text = ""
        onSignedOut: AppRouter.go("/login")
        Component.onCompleted: detect()
    }

    AccountScreenBar {
        id: bar
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        title: L10n.deleteAccountPermanently
        onBackRequested: AppRouter.canPop() ? AppRouter.pop() : AppRouter.go("/settings")
    }

    BusyIndicator {
        objectName: "deleteAccountDetecting"
        anchors.centerIn: parent
        visible: controller.detecting
        running: visible
    }

    component CardBox: Rectangle {
        default property alias content: cardColumn.data
        property alias spacing: cardColumn.spacing
        Layout.fillWidth: true
        implicitHeight: cardColumn.implicitHeight + 32
        radius: 12
        color: Theme.surface
        border.color: Theme.border
        ColumnLayout {
            id: cardColumn
            anchors.fill: parent
            anchors.margins: 16
            spacing: 12
        }
    }

    component BodyText: Text {
        Layout.fillWidth: true
        wrapMode: Text.Wrap
        color: Theme.textSecondary
        font.family: Theme.fontFamily
        font.pixelSize: 14
    }

    component TitleText: Text {
        Layout.fillWidth: true
        wrapMode: Text.Wrap
        color: Theme.textPrimary
        font.family: Theme.fontFamily
        font.pixelSize: 16
        font.bold: true
    }

    component Bullet: RowLayout {
        property string text
        Layout.fillWidth: true
        spacing: 8
        VeskaIcon {
            Layout.alignment: Qt.AlignTop
            Layout.preferredWidth: 18
            Layout.preferredHeight: 18
            name: "check_circle"
            color: root.danger
        }
        BodyText { text: parent.text }
    }

    component DangerButton: Button {
        id: dangerButton
        property string iconName
        property bool busy: false
        Layout.fillWidth: true
        Layout.preferredHeight: 48
        background: Rectangle {
            radius: height / 2
            color: dangerButton.enabled ? root.danger : Qt.rgba(0.94, 0.27, 0.27, 0.5)
        }
        contentItem: RowLayout {
            spacing: 8
            Item { Layout.fillWidth: true }
            BusyIndicator {
                visible: dangerButton.busy
                running: visible
                Layout.preferredWidth: 18
                Layout.preferredHeight: 18
                palette.dark: "white"
            }
            VeskaIcon {
                visible: !dangerButton.busy && dangerButton.iconName !== ""
                Layout.preferredWidth: 20
                Layout.preferredHeight: 20
                name: dangerButton.iconName
                color: "white"
            }
            Text {
                text: dangerButton.busy ? "..." : dangerButton.text
                textFormat: Text.PlainText
                color: "white"
                font.family: Theme.fontFamily
                font.pixelSize: 15
                font.weight: Font.DemiBold
            }
            Item { Layout.fillWidth: true }
        }
    }

    ScrollView {
        objectName: "deleteAccountContent"
        visible: !controller.detecting
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        contentWidth: availableWidth

        ColumnLayout {
            x: (parent.width - width) / 2
            width: Math.min(parent.width - 32, 640)
            spacing: 16

            Item { Layout.preferredHeight: 4 }

            Rectangle {
                objectName: "deleteAccountWarning"
                Layout.fillWidth: true
                implicitHeight: warningRow.implicitHeight + 32
                radius: 12
                color: Qt.rgba(0.94, 0.27, 0.27, 0.08)
                border.color: root.danger
                RowLayout {
                    id: warningRow
                    anchors.fill: parent
                    anchors.margins: 16
                    spacing: 12
                    VeskaIcon {
                        Layout.alignment: Qt.AlignTop
                        Layout.preferredWidth: 28
                        Layout.preferredHeight: 28
                        name: "no_accounts"
                        color: root.danger
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 6
                        TitleText {
                            text: "Thao tác này không thể hoàn tác"
                            color: root.danger
                        }
                        BodyText {
                            objectName: "deleteAccountWarningText"
                            text: controller.activeUserId !== ""
                                  ? "Bạn đang yêu cầu xóa tài khoản " + controller.activeUserId
                                    + ". Sau khi xóa, tài khoản Matrix này không thể đăng nhập lại và tên định danh cũ không thể tái sử dụng."
                                  : "Sau khi xóa, tài khoản này không thể đăng nhập lại và dữ liệu mã hóa không thể phục hồi."
                        }
                    }
                }
            }

            CardBox {
                objectName: "deleteAccountDataScope"
                TitleText { text: "Dữ liệu sẽ bị xóa" }
                Bullet { text: "Thông tin hồ sơ cá nhân (tên hiển thị, ảnh đại diện, thông tin liên hệ)." }
                Bullet {
                    text: "Toàn bộ khóa mã hóa đầu cuối (E2EE libolm), bản sao lưu khóa cục bộ và lịch sử phiên đăng nhập."
                }
                Bullet { text: "Mã đăng ký thông báo đẩy (Firebase Cloud Messaging Pusher) và bộ nhớ đệm trên thiết bị này." }
                Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: Theme.border }
                RowLayout {
                    Layout.fillWidth: true
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 4
                        TitleText {
                            text: "Yêu cầu máy chủ xóa dữ liệu lưu trữ (Erase Data)"
                            font.pixelSize: 14
                        }
                        BodyText {
                            text: "Gửi cờ erase=true theo chuẩn Matrix để yêu cầu homeserver xóa dữ liệu gắn với tài khoản của bạn."
                            font.pixelSize: 12
                        }
                    }
                    Switch {
                        objectName: "deleteAccountErase"
                        checked: controller.eraseData
                        enabled: !controller.submitting
                        palette.highlight: root.danger
                        onToggled: controller.eraseData = checked
                    }
                }
            }

            CardBox {
                objectName: "deleteAccountBrowserCard"
                visible: controller.browserStepPending
                TitleText { text: "Cần xác thực bổ sung trên trình duyệt" }
                BodyText {
                    text: "Máy chủ Matrix yêu cầu hoàn tất bước xác thực bảo mật trên trình duyệt trước khi xóa tài khoản vĩnh viễn."
                }
                DangerButton {
                    objectName: "deleteAccountOpenFallback"
                    visible: controller.fallbackAvailable
                    iconName: "open_in_browser"
                    text: "Mở trang xác thực máy chủ"
                    onClicked: controller.openUiaFallback()
                }
                VeskaButton {
                    objectName: "deleteAccountBrowserPortal"
                    Layout.fillWidth: true
                    variant: VeskaButton.Outline
                    text: "Mở Cổng Yêu cầu Xóa Tài khoản"
                    pressedAction: () => controller.openWebDeletionPortal()
                }
            }

            CardBox {
                objectName: "deleteAccountSsoCard"
                visible: !controller.browserStepPending && controller.ssoAccount
                RowLayout {
                    spacing: 8
                    VeskaIcon {
                        Layout.preferredWidth: 24
                        Layout.preferredHeight: 24
                        name: "verified_user"
                        color: Theme.primary
                    }
                    TitleText { text: "Tài khoản đăng nhập qua SSO (Orvex Account)" }
                }
                BodyText {
                    text: "Tài khoản của bạn được quản lý tập trung qua hệ thống xác thực SSO (" + controller.ssoServiceAddress
                          + "). Bạn có thể gửi yêu cầu xóa tài khoản và dữ liệu cá nhân trực tuyến ngay bên dưới; bộ phận Quản trị Dữ liệu Orvex sẽ xác minh và xử lý xóa hoàn tất trong tối đa 7 ngày làm việc."
                }
                DangerButton {
                    objectName: "sso-open-web-deletion"
                    iconName: "open_in_new"
                    text: "Mở Cổng Yêu cầu Xóa Tài khoản & Dữ liệu"
                    onClicked: controller.openWebDeletionPortal()
                }
                VeskaButton {
                    objectName: "sso-email-deletion"
                    Layout.fillWidth: true
                    variant: VeskaButton.Outline
                    iconName: "email_outline"
                    text: "Gửi Email yêu cầu xóa tới " + controller.deletionRequestEmail
                    pressedAction: () => controller.sendDeletionEmailRequest()
                }
            }

            CardBox {
                objectName: "deleteAccountPasswordCard"
                visible: !controller.browserStepPending && !controller.ssoAccount
                TitleText { text: "Xác thực chính chủ" }
                AccountPasswordField {
                    id: passwordField
                    objectName: "delete-account-password"
                    Layout.fillWidth: true
                    label: "Mật khẩu hiện tại"
                    leadingIcon: "lock"
                    enabled: !controller.submitting
                }
                RowLayout {
                    Layout.fillWidth: true
                    CheckBox {
                        objectName: "delete-account-confirm-checkbox"
                        checked: controller.confirmed
                        enabled: !controller.submitting
                        palette.highlight: root.danger
                        onToggled: controller.confirmed = checked
                    }
                    BodyText {
                        text: L10n.irreversibleConsent
                        color: Theme.textPrimary
                    }
                }
                DangerButton {
                    objectName: "delete-account-submit"
                    iconName: "delete_forever"
                    text: L10n.deletePermanently
                    busy: controller.submitting
                    enabled: !controller.submitting
                    onClicked: controller.requestDelete(passwordField.text)
                }
                VeskaButton {
                    objectName: "deleteAccountPortal"
                    Layout.alignment: Qt.AlignHCenter
                    variant: VeskaButton.Text
                    iconName: "open_in_new"
                    text: "Hoặc gửi yêu cầu qua Cổng thông tin Web"
                    pressedAction: controller.submitting ? null : () => controller.openWebDeletionPortal()
                }
            }

            Item { Layout.preferredHeight: 16 }
        }
    }

    Dialog {
        id: confirmDialog
        objectName: "deleteAccountConfirmDialog"
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 440)
        modal: true
        header: RowLayout {
            spacing: 8
            Item { Layout.preferredWidth: 8 }
            VeskaIcon {
                Layout.preferredWidth: 24
                Layout.preferredHeight: 24
                Layout.topMargin: 16
                name: "warning"
                color: root.danger
            }
            Text {
                Layout.fillWidth: true
                Layout.topMargin: 16
                text: L10n.confirmPermanentDeletion
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: Theme.textPrimary
                font.family: Theme.fontFamily
                font.pixelSize: 17
                font.bold: true
            }
        }
        contentItem: Text {
            objectName: "deleteAccountConfirmText"
            text: L10n.accountDeactivationWarning.arg(controller.activeUserId)
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: Theme.textSecondary
            font.family: Theme.fontFamily
            font.pixelSize: 14
        }
        footer: DialogButtonBox {
            Button {
                objectName: "deleteAccountConfirmCancel"
                text: L10n.cancel
                DialogButtonBox.buttonRole: DialogButtonBox.RejectRole
            }
            FilledButton {
                objectName: "deleteAccountConfirmAccept"
                text: L10n.deletePermanently
                DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole
                fill: root.danger
            }
        }
        onAccepted: controller.confirmDelete(passwordField.text)
    }
}
