import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Security
import Tessaly.Widgets

// Asks whether this device verifies another device of the account. The
// controller decides when it closes; this view only follows it.
SecurityDialog {
    id: dialog

    required property IncomingVerificationDialogController controller
    // Where its snack bars go: an item inside the app's snack bar host.
    required property Item snackBarContext

    objectName: "incomingVerificationDialog"
    width: parent ? Math.min(parent.width - 48, 440) : 0
    closePolicy: Popup.NoAutoClose
    onClosed: {
        controller.dismiss()
        destroy()
    }

    Connections {
        target: dialog.controller
        function onFinished() { dialog.close() }
        function onVerificationRequested(coordinator) { AppRouter.push("/device-verification", coordinator) }
        function onSnackBarRequested(message) { SnackBar.show(dialog.snackBarContext, message) }
    }

    header: RowLayout {
        spacing: 10
        VeskaIcon {
            Layout.leftMargin: 20
            Layout.topMargin: 20
            implicitWidth: 24
            implicitHeight: 24
            name: "shield"
            color: Theme.primary
        }
        Text {
            Layout.topMargin: 20
            Layout.fillWidth: true
            text: "Yêu cầu xác minh"
            font.family: Theme.fontFamily
            font.pixelSize: 18
            font.bold: true
            color: Theme.textPrimary
        }
    }

    contentItem: ColumnLayout {
        spacing: 14
        SecurityNote {
            objectName: "incomingVerificationMessage"
            visible: dialog.controller.message.length > 0
            iconName: "error_outline"
            tint: Theme.error
            text: dialog.controller.message
        }
        Rectangle {
            Layout.fillWidth: true
            implicitHeight: deviceRow.implicitHeight + 24
            radius: 12
            color: "transparent"
            border.color: Theme.border
            RowLayout {
                id: deviceRow
                anchors.fill: parent
                anchors.margins: 12
                spacing: 12
                Rectangle {
                    implicitWidth: 44
                    implicitHeight: 44
                    radius: 22
                    color: Qt.alpha(Theme.primary, 0.12)
                    VeskaIcon {
                        objectName: "incomingVerificationDeviceIcon"
                        anchors.centerIn: parent
                        implicitWidth: 24
                        implicitHeight: 24
                        name: dialog.controller.deviceIcon
                        color: Theme.primary
                    }
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2
                    Text {
                        text: "Thiết bị mới"
                        font.family: Theme.fontFamily
                        font.pixelSize: 12
                        color: Theme.textSecondary
                    }
                    Text {
                        objectName: "incomingVerificationDeviceName"
                        Layout.fillWidth: true
                        text: dialog.controller.deviceLabel
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font.family: Theme.fontFamily
                        font.pixelSize: 15
                        font.bold: true
                        color: Theme.textPrimary
                    }
                    Text {
                        objectName: "incomingVerificationDeviceId"
                        Layout.fillWidth: true
                        text: "ID: " + dialog.controller.deviceLabel
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font.family: "monospace"
                        font.pixelSize: 12
                        color: Theme.textSecondary
                    }
                }
            }
        }
        SecurityDialogText {
            text: "Bạn có muốn dùng thiết bị này để xác minh thiết bị mới kia không? Việc này giúp đồng bộ tin nhắn mã hóa an toàn."
        }
    }

    footer: RowLayout {
        spacing: 6
        Item { Layout.fillWidth: true }
        Button {
            objectName: "incomingVerificationReject"
            Layout.bottomMargin: 12
            flat: true
            enabled: !dialog.controller.busy
            palette.buttonText: Theme.error
            text: dialog.controller.expired ? "Đóng" : "Từ chối"
            onClicked: dialog.controller.reject()
        }
        Button {
            objectName: "incomingVerificationAccept"
            Layout.rightMargin: 12
            Layout.bottomMargin: 12
            highlighted: true
            enabled: !dialog.controller.busy && !dialog.controller.expired
            text: dialog.controller.busy ? "" : "Chấp nhận"
            BusyIndicator {
                anchors.centerIn: parent
                width: 18
                height: 18
                visible: dialog.controller.busy
                running: visible
                palette.dark: "white"
            }
            onClicked: dialog.controller.accept()
        }
    }
}
