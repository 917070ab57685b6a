import QtQuick
import QtMultimedia
import Tessaly.App
import Tessaly.Widgets

// The computer's camera, its picture covering the area, each frame read
// for QR codes; without a camera, or when it cannot be opened, it says so.
QrScanSource {
    id: source

    property string cameraError
    // The back camera first, as phones scan.
    property var device: devices.videoInputs.find(input => input.position === CameraDevice.BackFace)
                         || devices.defaultVideoInput
    property int torchMode: Camera.TorchOff
    readonly property Camera camera: cameraLoader.item ? cameraLoader.item.camera : null

    hasCamera: devices.videoInputs.length > 0
    frontCamera: device.position === CameraDevice.FrontFace
    torchState: !camera || !camera.active || !camera.isTorchModeSupported(Camera.TorchOn) ? "unavailable"
              : torchMode === Camera.TorchAuto ? "auto"
              : torchMode === Camera.TorchOn ? "on" : "off"

    function toggleTorch() {
        if (torchState !== "unavailable")
            torchMode = torchMode === Camera.TorchOn ? Camera.TorchOff : Camera.TorchOn
    }
    // To the camera on the other face, when the machine has one.
    function switchCamera() {
        const wanted = frontCamera ? CameraDevice.BackFace : CameraDevice.FrontFace
        const other = devices.videoInputs.find(input => input.position === wanted)
        if (other)
            device = other
    }

    MediaDevices { id: devices }

    Rectangle {
        anchors.fill: parent
        color: "black"
    }

    Loader {
        id: cameraLoader
        anchors.fill: parent
        active: source.hasCamera
        sourceComponent: Item {
            property alias camera: camera
            CaptureSession {
                camera: Camera {
                    id: camera
                    cameraDevice: source.device
                    torchMode: source.torchMode
                    active: source.running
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
        text: source.hasCamera ? "Không mở được camera: " + source.cameraError : source.noCameraText
        color: "white"
        font.family: Theme.fontFamily
        font.pixelSize: 14
    }
}
