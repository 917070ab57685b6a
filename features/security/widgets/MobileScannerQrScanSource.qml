import QtQuick
import QtMultimedia
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Security

// The computer's camera, its picture covering the area, each frame read
// for QR codes; without a camera, or when it cannot be opened, it says so.
MatrixQrScanSource {
    id: source

    readonly property bool hasCamera: devices.videoInputs.length > 0
    property string cameraError

    MediaDevices { id: devices }

    Rectangle {
        anchors.fill: parent
        color: "black"
    }

    Loader {
        anchors.fill: parent
        active: source.hasCamera
        sourceComponent: Item {
            CaptureSession {
                camera: Camera {
                    cameraDevice: devices.defaultVideoInput
                    active: true
                    onErrorOccurred: (error, errorString) => source.cameraError = errorString
                }
                videoOutput: output
            }
            VideoSurface {
                id: output
                anchors.fill: parent
                fillMode: VideoSurface.PreserveAspectCrop
            }
            QrFrameDecoder {
                videoSink: output.videoSink
                onDetected: barcodes => source.detected(barcodes)
            }
        }
    }

    Text {
        textFormat: Text.PlainText
        objectName: "cameraUnavailable"
        visible: !source.hasCamera || source.cameraError.length > 0
        anchors.centerIn: parent
        width: parent.width - 48
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: source.hasCamera ? "Không mở được camera: " + source.cameraError
                               : "Không tìm thấy camera trên máy này. Hãy dùng mã QR của bạn hoặc xác minh bằng Emoji."
        color: "white"
        font.family: Theme.fontFamily
        font.pixelSize: 14
    }
}
