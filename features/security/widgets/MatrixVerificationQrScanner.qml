import QtQuick
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Security

// The camera with its aiming frame; hands the first Matrix QR payload it
// reads to `payloadScanned`, once for as long as it is shown.
Item {
    id: scanner

    signal payloadScanned(var bytes)
    property Component scanSource: CameraQrScanSource {
        noCameraText: "Không tìm thấy camera trên máy này. Hãy dùng mã QR của bạn hoặc xác minh bằng Emoji."
    }

    VerificationQrScannerController {
        id: controller
        objectName: "qrScannerController"
        onPayload: bytes => scanner.payloadScanned(bytes)
    }

    Loader {
        id: sourceLoader
        objectName: "qrScanSource"
        anchors.fill: parent
        sourceComponent: scanner.scanSource
    }
    Connections {
        target: sourceLoader.item
        function onDetected(barcodes) { controller.handleDetect(barcodes) }
    }

    Rectangle {
        anchors.centerIn: parent
        width: 240
        height: 240
        radius: 16
        color: "transparent"
        border.width: 3
        border.color: Theme.primary
    }

    Rectangle {
        objectName: "qrScannerError"
        visible: controller.errorText.length > 0
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.leftMargin: 20
        anchors.rightMargin: 20
        anchors.bottomMargin: 32
        height: errorRow.implicitHeight + 24
        radius: 12
        color: "#B71C1C"

        Row {
            id: errorRow
            anchors.verticalCenter: parent.verticalCenter
            anchors.left: parent.left
            anchors.leftMargin: 12
            spacing: 10
            VeskaIcon {
                width: 24
                height: 24
                name: "warning"
                color: "white"
            }
            Text {
                objectName: "qrScannerErrorText"
                width: errorRow.parent.width - 24 - 34
                anchors.verticalCenter: parent.verticalCenter
                wrapMode: Text.Wrap
                text: controller.errorText
                textFormat: Text.PlainText
                color: "white"
                font.family: Theme.fontFamily
                font.pixelSize: 14
                font.weight: Font.DemiBold
            }
        }
    }
}
