import QtQuick
import Tessaly.App
import Tessaly.Security

// The verification QR code for the other device to scan, on its background
// inside its padding; a red note when the bytes cannot be drawn as a code.
Item {
    id: view

    property var payload
    property real size: 220
    property color background: "white"
    property real padding: 16

    implicitWidth: size
    implicitHeight: size

    Rectangle {
        objectName: "qrCodeBox"
        anchors.fill: parent
        color: code.errorText.length > 0 ? "white" : view.background

        VerificationQrCode {
            id: code
            objectName: "qrCode"
            anchors.fill: parent
            anchors.margins: view.padding
            visible: errorText.length === 0
            payload: view.payload
            Accessible.role: Accessible.Graphic
            Accessible.name: "qr code"
        }

        Text {
            objectName: "qrCodeError"
            visible: code.errorText.length > 0
            anchors.centerIn: parent
            width: parent.width - 16
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: "Không thể tạo mã QR: " + code.errorText
            textFormat: Text.PlainText
            color: "#D32F2F"
            font.family: Theme.fontFamily
            font.pixelSize: 12
        }
    }
}
