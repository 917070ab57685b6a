import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets

// The hub's logout: the confirmation, then a progress card that stays
// until the session ended, then the login page, also after a failure.
Item {
    id: flow

    required property var controller
    // The id read when the flow started; the confirmation names it.
    property string userId

    function start() {
        userId = controller.userId
        confirm.open()
    }

    Connections {
        target: flow.controller
        function onLogoutFinished() {
            progress.close()
            AppRouter.go("/login")
        }
    }

    Dialog {
        id: confirm
        objectName: "hubLogoutConfirm"
        parent: Overlay.overlay
        anchors.centerIn: parent
        width: parent ? Math.min(parent.width - 48, 440) : 0
        modal: true
        focus: true
        padding: 20
        background: Rectangle {
            radius: 16
            color: Theme.surface
            border.color: Theme.border
        }
        onAccepted: {
            if (!flow.visible)
                return
            progress.open()
            flow.controller.logout()
        }

        header: RowLayout {
            spacing: 8
            VeskaIcon {
                Layout.leftMargin: 20
                Layout.topMargin: 18
                Layout.preferredWidth: 22
                Layout.preferredHeight: 22
                name: "logout"
                color: Theme.error
            }
            Text {
                Layout.fillWidth: true
                Layout.topMargin: 18
                text: "Đăng xuất tài khoản?"
                color: Theme.textPrimary
                font.family: Theme.fontFamily
                font.pixelSize: 17
                font.bold: true
            }
        }
        contentItem: Text {
            objectName: "hubLogoutConfirmText"
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: Theme.textPrimary
            font: Theme.bodyMedium
            text: flow.userId !== ""
                  ? "Bạn có chắc chắn muốn đăng xuất khỏi tài khoản " + flow.userId
                    + "?\n\nKhoá mã hóa và dữ liệu của bạn sẽ được lưu giữ an toàn."
                  : "Bạn có chắc chắn muốn đăng xuất khỏi phiên làm việc hiện tại?"
        }
        footer: RowLayout {
            spacing: 4
            Item { Layout.fillWidth: true }
            Button {
                objectName: "hubLogoutCancel"
                palette.buttonText: Theme.textSecondary
                Layout.bottomMargin: 12
                text: L10n.cancel
                flat: true
                onClicked: confirm.reject()
            }
            Button {
                objectName: "hubLogoutConfirmButton"
                flat: true
                Layout.rightMargin: 12
                Layout.bottomMargin: 12
                text: L10n.logout
                palette.buttonText: Theme.error
                onClicked: confirm.accept()
            }
        }
    }

    Popup {
        id: progress
        objectName: "hubLogoutProgress"
        parent: Overlay.overlay
        anchors.centerIn: parent
        modal: true
        closePolicy: Popup.NoAutoClose
        padding: 24
        background: Rectangle {
            radius: 16
            color: Theme.surface
        }
        contentItem: RowLayout {
            spacing: 16
            BusyIndicator {
                Layout.preferredWidth: 32
                Layout.preferredHeight: 32
                running: progress.visible
            }
            Text {
                text: "Đang đăng xuất an toàn..."
                color: Theme.textPrimary
                font.family: Theme.fontFamily
                font.pixelSize: 15
            }
        }
    }
}
