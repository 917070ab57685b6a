import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App

// Asks before signing out; only "Đăng xuất" answers yes.
Dialog {
    id: dialog
    objectName: "logoutConfirmDialog"

    property string userId

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: parent ? Math.min(parent.width - 48, 440) : 0
    modal: true
    focus: true

    header: RowLayout {
        spacing: 8
        Text {
            Layout.leftMargin: 16
            Layout.topMargin: 16
            text: "⎋"
            color: Theme.error
            font.pixelSize: 20
        }
        Text {
            Layout.fillWidth: true
            Layout.topMargin: 16
            text: "Đăng xuất tài khoản?"
            color: Theme.textPrimary
            font.family: Theme.fontFamily
            font.pixelSize: 17
            font.bold: true
        }
    }

    contentItem: Text {
        textFormat: Text.PlainText
        objectName: "logoutConfirmText"
        wrapMode: Text.Wrap
        color: Theme.textPrimary
        font: Theme.bodyMedium
        text: dialog.userId !== ""
              ? "Bạn có chắc chắn muốn đăng xuất khỏi tài khoản " + dialog.userId
                + "?\n\nKhóa mã hóa E2EE và dữ liệu sẽ được lưu an toàn."
              : "Bạn có chắc chắn muốn đăng xuất khỏi phiên làm việc hiện tại?"
    }

    footer: RowLayout {
        spacing: 4
        Item { Layout.fillWidth: true }
        Button {
            objectName: "logoutCancelButton"
            Layout.bottomMargin: 12
            text: "Hủy"
            flat: true
            onClicked: dialog.reject()
        }
        Button {
            objectName: "logoutConfirmButton"
            Layout.rightMargin: 12
            Layout.bottomMargin: 12
            text: "Đăng xuất"
            palette.buttonText: Theme.error
            onClicked: dialog.accept()
        }
    }
}
