import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Security

// The verification of one of our devices: the request, our QR code or the
// camera, the emoji to compare, the confirmation of their scan and the result.
Rectangle {
    id: root
    objectName: "deviceVerificationEmojiScreen"
    color: Theme.background

    property string deviceId
    property var coordinator

    DeviceVerificationEmojiController {
        id: controller
        objectName: "emojiVerificationController"
        view: root
        deviceId: root.deviceId
        coordinator: root.coordinator
        onCloseRequested: AppRouter.pop()
    }

    Component.onCompleted: controller.start()

    VeskaAppBar {
        id: bar
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        title: "Verify Device"

        Button {
            objectName: "emojiCancel"
            visible: controller.cancelShown
            flat: true
            text: "Cancel"
            palette.buttonText: Theme.error
            font.family: Theme.fontFamily
            onClicked: controller.cancel()
        }
    }

    Item {
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom

        VerificationStatusView {
            objectName: "emojiLoading"
            visible: controller.content === "loading"
            busy: true
            text: controller.message
        }

        VerificationStatusView {
            objectName: "emojiError"
            visible: controller.content === "error"
            iconName: "error_outline"
            iconColor: Theme.error
            iconSize: 56
            title: "Xác thực không thành công"
            titleColor: Theme.error
            text: controller.message

            VerificationActionButton {
                objectName: "emojiRetry"
                visible: controller.retryOffered
                enabled: !controller.busy
                text: "Thử lại"
                onClicked: controller.retry()
            }
            VerificationActionButton {
                objectName: "emojiBack"
                outlined: true
                text: "Quay lại"
                onClicked: AppRouter.pop()
            }
        }

        VerificationStatusView {
            objectName: "emojiIncoming"
            visible: controller.content === "incomingRequest"
            iconName: "shield"
            title: "Yêu cầu xác minh thiết bị"
            text: "Thiết bị " + controller.otherDeviceId + " muốn xác thực với bạn."

            VerificationActionButton {
                objectName: "emojiAccept"
                text: "Bắt đầu so khớp"
                onClicked: controller.accept()
            }
        }

        Flickable {
            objectName: "emojiQrCode"
            visible: controller.content === "qrCode"
            anchors.fill: parent
            contentHeight: Math.max(height, method.implicitHeight + 48)
            clip: true
            ColumnLayout {
                id: method
                width: Math.min(parent.width - 48, 480)
                x: (parent.width - width) / 2
                y: Math.max(24, (parent.height - implicitHeight) / 2)
                spacing: 14
                VeskaIcon {
                    Layout.alignment: Qt.AlignHCenter
                    Layout.preferredWidth: 48
                    Layout.preferredHeight: 48
                    name: "qr_code_scanner"
                    color: Theme.primary
                }
                VerificationText { text: L10n.scanCodeToVerify; title: true }
                VerificationText { text: L10n.scanCodeInstruction; color: Theme.textSecondary }
                Rectangle {
                    Layout.alignment: Qt.AlignHCenter
                    Layout.preferredWidth: 220
                    Layout.preferredHeight: 220
                    radius: 12
                    color: "white"
                    MatrixVerificationQrView {
                        objectName: "emojiMyQrCode"
                        anchors.fill: parent
                        payload: controller.qrCode
                    }
                }
                VerificationActionButton {
                    objectName: "emojiScanOther"
                    iconName: "photo_camera"
                    text: L10n.scanOtherDeviceQr
                    onClicked: controller.showScanner = true
                }
                VerificationActionButton {
                    objectName: "emojiUseEmoji"
                    outlined: true
                    iconName: "emoji_emotions"
                    text: L10n.verifyWithEmojiFallback
                    onClicked: controller.requestSas()
                }
            }
        }

        Loader {
            objectName: "emojiScanner"
            active: controller.content === "scanner"
            visible: active
            anchors.fill: parent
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
                        VerificationText { text: L10n.aimCameraAtQr }
                        RowLayout {
                            spacing: 12
                            VerificationActionButton {
                                objectName: "emojiScannerMyCode"
                                outlined: true
                                text: L10n.showMyQrCode
                                onClicked: controller.showScanner = false
                            }
                            VerificationActionButton {
                                objectName: "emojiScannerUseEmoji"
                                outlined: true
                                text: L10n.useEmojiSas
                                onClicked: {
                                    controller.showScanner = false
                                    controller.requestSas()
                                }
                            }
                        }
                    }
                }
            }
        }

        VerificationStatusView {
            objectName: "emojiComparing"
            visible: controller.content === "comparing"
            title: "So khớp biểu tượng Emoji"
            text: "Kiểm tra các biểu tượng này có khớp với thiết bị Element của bạn không."

            EmojiTilePanel {
                objectName: "emojiTiles"
                Layout.fillWidth: true
                emoji: controller.emoji
            }
            Text {
                Layout.fillWidth: true
                Layout.topMargin: 8
                horizontalAlignment: Text.AlignHCenter
                text: "Các biểu tượng có khớp nhau không?"
                color: Theme.textPrimary
                font.family: Theme.fontFamily
                font.pixelSize: 15
                font.weight: Font.DemiBold
            }
            RowLayout {
                spacing: 12
                VerificationActionButton {
                    objectName: "emojiDeny"
                    Layout.preferredWidth: 1
                    outlined: true
                    accent: Theme.error
                    iconName: "close"
                    enabled: !controller.busy
                    text: "Không khớp"
                    onClicked: controller.denyMatch()
                }
                VerificationActionButton {
                    objectName: "emojiConfirm"
                    Layout.preferredWidth: 1
                    accent: Theme.success
                    iconName: "check"
                    enabled: !controller.busy
                    busy: controller.busy
                    text: controller.busy ? "Đang gửi..." : "Khớp biểu tượng"
                    onClicked: controller.confirmMatch()
                }
            }
        }

        VerificationStatusView {
            objectName: "emojiConfirmQrScan"
            visible: controller.content === "confirmQRScan"
            iconName: "verified_user"
            iconColor: Theme.success
            title: L10n.qrScannedTitle
            text: L10n.qrScannedInstruction

            VerificationActionButton {
                objectName: "emojiQrConfirm"
                accent: Theme.success
                enabled: !controller.busy
                busy: controller.busy
                text: controller.busy ? "" : L10n.confirmCodeMatches
                onClicked: controller.confirmQrScan()
            }
        }

        VerificationStatusView {
            objectName: "emojiSuccess"
            visible: controller.content === "success"
            iconName: "verified_user"
            iconColor: Theme.success
            title: "Xác minh thành công!"
            titleColor: Theme.success
            text: controller.scannedTheirCode
                  ? "Đã quét mã QR hợp lệ! Hãy bấm xác nhận trên thiết bị kia (Element) để hoàn tất đồng bộ khóa bảo mật."
                  : "Thiết bị đã được xác thực tin cậy. Toàn bộ khóa mã hóa và tin nhắn bảo mật đã được đồng bộ an toàn."

            VerificationActionButton {
                objectName: "emojiFinish"
                text: "Hoàn tất"
                onClicked: AppRouter.pop()
            }
        }
    }
}
