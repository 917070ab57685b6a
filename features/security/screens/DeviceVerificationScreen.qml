import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Security

// The account's devices that are not verified yet; a tap verifies one by emoji.
Rectangle {
    id: root
    objectName: "deviceVerificationScreen"
    color: Theme.background

    DeviceVerificationListController {
        id: controller
        objectName: "deviceListController"
        view: root
        onVerificationRequested: deviceId => AppRouter.push("/verify-device/" + encodeURIComponent(deviceId), deviceId)
    }

    Component.onCompleted: Qt.callLater(controller.load)

    VeskaAppBar {
        id: bar
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        title: "Xác minh thiết bị"
    }

    Item {
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom

        BusyIndicator {
            objectName: "deviceListLoading"
            anchors.centerIn: parent
            visible: controller.loading
            running: visible
            palette.dark: Theme.primary
        }

        VerificationStatusView {
            objectName: "deviceListError"
            visible: !controller.loading && controller.errorText.length > 0
            iconName: "error_outline"
            iconColor: Theme.error
            text: controller.errorText

            VerificationActionButton {
                objectName: "deviceListRetry"
                iconName: "refresh"
                text: "Thử lại"
                onClicked: controller.load()
            }
        }

        VerificationStatusView {
            objectName: "deviceListAllVerified"
            visible: !controller.loading && controller.errorText.length === 0 && controller.devices.length === 0
            iconName: "check_circle"
            iconColor: Qt.alpha(Theme.success, 0.5)
            title: "Tất cả thiết bị đã xác minh"
            text: "Tuyệt vời! Tài khoản của bạn đã được bảo mật trên mọi thiết bị đang đăng nhập."

            VerificationActionButton {
                objectName: "deviceListCheckAgain"
                outlined: true
                iconName: "refresh"
                text: "Kiểm tra lại"
                onClicked: controller.load()
            }
        }

        ListView {
            id: deviceList
            objectName: "deviceList"
            visible: !controller.loading && controller.errorText.length === 0 && controller.devices.length > 0
            anchors.fill: parent
            anchors.margins: 16
            clip: true
            spacing: 12
            model: controller.devices
            header: ColumnLayout {
                width: deviceList.width
                spacing: 4
                Text {
                    Layout.fillWidth: true
                    text: "Thiết bị chưa xác minh"
                    color: Theme.textPrimary
                    font.family: Theme.fontFamily
                    font.pixelSize: 16
                    font.bold: true
                }
                Text {
                    Layout.fillWidth: true
                    Layout.bottomMargin: 12
                    text: "Chọn thiết bị cũ của bạn để bắt đầu xác minh chéo và đồng bộ khóa mã hóa."
                    wrapMode: Text.Wrap
                    color: Theme.textSecondary
                    font.family: Theme.fontFamily
                    font.pixelSize: 12
                }
            }
            delegate: DeviceVerificationCard {
                required property var modelData
                width: deviceList.width
                device: modelData
                onClicked: controller.startVerification(modelData.deviceId)
            }
        }
    }
}
