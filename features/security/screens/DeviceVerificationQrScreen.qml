import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Security

// The QR code method of a running verification: our code for the other
// device, the camera for theirs, the confirmation and the result.
Rectangle {
    id: root
    objectName: "deviceVerificationQrScreen"
    color: Theme.background

    property string deviceId
    property var coordinator
    // "myQr" or "scanCamera"; kept while the page lives.
    property string tab: "myQr"

    function leave() {
        AppRouter.pop()
    }
    function switchToEmoji() {
        if (controller.page !== "noCoordinator")
            AppRouter.replace("/device-verification", root.coordinator)
        else if (root.deviceId.length > 0)
            AppRouter.replace("/verify-device/" + encodeURIComponent(root.deviceId))
        else
            leave()
    }

    DeviceVerificationQrController {
        id: controller
        objectName: "qrVerificationController"
        coordinator: root.coordinator
        onSwitchToEmojiRequested: root.switchToEmoji()
    }

    VeskaAppBar {
        id: bar
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        title: "Xác minh thiết bị qua QR"
    }

    Item {
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom

        VerificationStatusView {
            objectName: "qrNoCoordinator"
            visible: controller.page === "noCoordinator"
            iconName: "qr_code_scanner"
            iconColor: "#FFB300"
            title: "Bắt đầu xác minh từ danh sách thiết bị"
            text: "Để sử dụng mã QR chuẩn Matrix, vui lòng bắt đầu xác minh từ danh sách thiết bị."

            VerificationActionButton {
                objectName: "qrToDeviceList"
                iconName: "devices"
                text: "Đến danh sách thiết bị"
                onClicked: AppRouter.push("/device-verification")
            }
        }

        VerificationStatusView {
            objectName: "qrConfirmation"
            visible: controller.page === "confirmation"
            iconName: "verified_user"
            iconColor: Theme.success
            title: "Mã QR đã được quét thành công!"
            text: "Thiết bị đối ứng đã quét mã QR của bạn. Hãy kiểm tra màn hình thiết bị kia rồi nhấn xác nhận để hoàn tất."

            Text {
                objectName: "qrConfirmError"
                visible: controller.errorText.length > 0
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: controller.errorText
                textFormat: Text.PlainText
                color: Theme.error
                font.family: Theme.fontFamily
                font.pixelSize: 14
            }
            VerificationActionButton {
                objectName: "qrConfirm"
                accent: Theme.success
                enabled: !controller.confirming
                busy: controller.confirming
                text: "Xác nhận mã khớp"
                onClicked: controller.confirmScan()
            }
        }

        VerificationStatusView {
            objectName: "qrSuccess"
            visible: controller.page === "success"
            iconName: "verified_user"
            iconColor: Theme.success
            title: "Xác minh thành công!"
            titleColor: Theme.success
            text: "Thiết bị đã được xác thực tin cậy."

            VerificationActionButton {
                objectName: "qrFinish"
                text: "Hoàn tất"
                onClicked: root.leave()
            }
        }

        ColumnLayout {
            objectName: "qrTabs"
            visible: controller.page === "tabs"
            anchors.fill: parent
            spacing: 0

            Rectangle {
                Layout.fillWidth: true
                Layout.margins: 16
                Layout.preferredHeight: 44
                radius: 12
                color: Theme.surface
                border.color: Theme.border
                RowLayout {
                    anchors.fill: parent
                    anchors.margins: 4
                    spacing: 4
                    Repeater {
                        model: [{ key: "myQr", label: "Mã QR của tôi" }, { key: "scanCamera", label: "Quét camera" }]
                        Rectangle {
                            required property var modelData
                            objectName: "qrTab_" + modelData.key
                            Layout.fillWidth: true
                            Layout.fillHeight: true
                            radius: 10
                            color: root.tab === modelData.key ? Theme.primary : "transparent"
                            Text {
                                anchors.centerIn: parent
                                text: modelData.label
                                textFormat: Text.PlainText
                                color: root.tab === modelData.key ? "white" : Theme.textSecondary
                                font.family: Theme.fontFamily
                                font.pixelSize: 14
                                font.weight: Font.DemiBold
                            }
                            MouseArea {
                                anchors.fill: parent
                                onClicked: root.tab = modelData.key
                            }
                        }
                    }
                }
            }

            Text {
                objectName: "qrStepError"
                visible: controller.errorText.length > 0
                Layout.fillWidth: true
                Layout.leftMargin: 16
                Layout.rightMargin: 16
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: controller.errorText
                textFormat: Text.PlainText
                color: Theme.error
                font.family: Theme.fontFamily
                font.pixelSize: 14
            }

            Flickable {
                objectName: "qrMyCodeTab"
                visible: root.tab === "myQr"
                Layout.fillWidth: true
                Layout.fillHeight: true
                contentHeight: myCode.implicitHeight + 32
                clip: true
                ColumnLayout {
                    id: myCode
                    width: Math.min(parent.width - 48, 480)
                    x: (parent.width - width) / 2
                    y: 16
                    spacing: 14
                    VerificationText {
                        text: "Quét mã này bằng thiết bị Element hoặc thiết bị đối ứng để xác thực bảo mật."
                        color: Theme.textSecondary
                    }
                    VerificationText {
                        objectName: "qrPreparing"
                        visible: !controller.hasQrCode
                        text: "Đang chuẩn bị mã QR xác minh Matrix..."
                    }
                    Rectangle {
                        visible: controller.hasQrCode
                        Layout.alignment: Qt.AlignHCenter
                        Layout.preferredWidth: 220
                        Layout.preferredHeight: 220
                        radius: 12
                        color: "white"
                        MatrixVerificationQrView {
                            objectName: "qrMyCode"
                            anchors.fill: parent
                            payload: controller.qrCode
                        }
                    }
                    VerificationText {
                        text: "Mã định danh thiết bị:"
                        color: Theme.textSecondary
                    }
                    TextEdit {
                        objectName: "qrOtherDevice"
                        Layout.fillWidth: true
                        horizontalAlignment: Text.AlignHCenter
                        readOnly: true
                        selectByMouse: true
                        text: controller.otherDeviceId.length > 0 ? controller.otherDeviceId : "Tất cả thiết bị"
                        textFormat: TextEdit.PlainText
                        color: Theme.textPrimary
                        font.family: Theme.fontFamily
                        font.pixelSize: 15
                        font.bold: true
                    }
                    VeskaButton {
                        objectName: "qrUseEmoji"
                        Layout.fillWidth: true
                        iconName: "emoji_emotions"
                        text: "Dùng xác minh Emoji SAS thay thế"
                        pressedAction: root.switchToEmoji
                    }
                }
            }

            Loader {
                objectName: "qrScannerTab"
                active: root.tab === "scanCamera"
                visible: active
                Layout.fillWidth: true
                Layout.fillHeight: true
                sourceComponent: ColumnLayout {
                    spacing: 0
                    MatrixVerificationQrScanner {
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                        onPayloadScanned: bytes => controller.scanned(bytes)
                    }
                    Rectangle {
                        Layout.fillWidth: true
                        Layout.preferredHeight: panel.implicitHeight + 32
                        color: Theme.surface
                        ColumnLayout {
                            id: panel
                            anchors.fill: parent
                            anchors.margins: 16
                            spacing: 12
                            VerificationText { text: "Hướng camera về phía mã QR trên thiết bị đối ứng" }
                            VerificationActionButton {
                                objectName: "qrScannerEmoji"
                                outlined: true
                                iconName: "emoji_emotions"
                                text: "Dùng biểu tượng cảm xúc Emoji"
                                onClicked: root.switchToEmoji()
                            }
                        }
                    }
                }
            }
        }
    }
}
