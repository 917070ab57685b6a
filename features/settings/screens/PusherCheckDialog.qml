import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets

// What the push registration check found for this device.
Dialog {
    id: dialog
    objectName: "pusherCheckDialog"

    // account, tokenReady, gateway, registered
    property var report: ({})

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(parent ? parent.width - 48 : 440, 440)
    modal: true
    padding: 20
    Overlay.modal: Rectangle { color: Qt.alpha("black", 0.5) }
    background: Rectangle {
        color: Theme.surface
        radius: 16
        border.color: Theme.border
    }

    header: RowLayout {
        spacing: 8
        Item { implicitWidth: 12 }
        VeskaIcon { implicitWidth: 24; implicitHeight: 24; name: "check_circle"; color: Theme.success }
        Text {
            Layout.fillWidth: true
            Layout.topMargin: 16
            Layout.bottomMargin: 4
            text: "Kết nối Đẩy Thông báo"
            font.family: Theme.fontFamily
            font.pixelSize: 17
            font.bold: true
            color: Theme.textPrimary
        }
    }

    contentItem: ColumnLayout {
        spacing: 8
        Text {
            objectName: "pusherAccount"
            Layout.fillWidth: true
            wrapMode: Text.Wrap
            text: "• Tài khoản Matrix: " + (dialog.report.account ? dialog.report.account : "Chưa đăng nhập")
            textFormat: Text.PlainText
            font.family: Theme.fontFamily
            font.pixelSize: 13
            color: Theme.textPrimary
        }
        Text {
            objectName: "pusherToken"
            textFormat: Text.PlainText
            Layout.fillWidth: true
            wrapMode: Text.Wrap
            text: "• FCM Token: " + (dialog.report.tokenReady ? "Đã sẵn sàng" : "Chưa khả dụng")
            font.family: Theme.fontFamily
            font.pixelSize: 13
            color: Theme.textPrimary
        }
        Text {
            objectName: "pusherGateway"
            Layout.fillWidth: true
            wrapMode: Text.WrapAnywhere
            text: "• Matrix Sygnal Pusher: " + (dialog.report.gateway || "")
            textFormat: Text.PlainText
            font.family: Theme.fontFamily
            font.pixelSize: 12
            color: Theme.textSecondary
        }
        Text {
            objectName: "pusherStatus"
            textFormat: Text.PlainText
            readonly property bool registered: dialog.report.registered === true
            Layout.fillWidth: true
            wrapMode: Text.Wrap
            text: registered ? "✅ Pusher đã được máy chủ Matrix xác nhận đăng ký."
                             : "⚠️ Chưa xác nhận Pusher. Hãy mở lại ứng dụng khi có mạng rồi thử lại."
            font.family: Theme.fontFamily
            font.pixelSize: 13
            font.weight: Font.DemiBold
            color: registered ? Theme.success : Theme.warning
        }
        Text {
            Layout.fillWidth: true
            wrapMode: Text.Wrap
            text: "Lưu ý: kiểm tra này xác nhận đăng ký thiết bị. Hãy thử gửi tin khi app bị vuốt khỏi Recent Apps để nghiệm thu thông báo nền."
            font.family: Theme.fontFamily
            font.pixelSize: 12
            color: Theme.textSecondary
        }
    }

    footer: DialogButtonBox {
        background: Item {}
        Button {
            objectName: "pusherClose"
            text: "Đóng"
            flat: true
            palette.buttonText: Theme.accentText
            DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole
        }
    }
}
