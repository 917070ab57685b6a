import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Ai

// The liveness check: the mirrored front camera under its oval guide, or the
// camera placeholder, with the instruction card and the result dialog.
SnackBarHost {
    id: screen
    objectName: "faceLivenessSandboxScreen"

    readonly property FaceLivenessController controller: liveness

    FaceLivenessController {
        id: liveness
        onResultReady: result => resultDialog.present(result)
        onSnackbar: (text, color, durationMs) => {
            if (color.a > 0)
                SnackBar.showColored(screen, text, durationMs, color)
            else
                SnackBar.show(screen, text, durationMs)
        }
    }
    Component.onCompleted: liveness.initCamera()

    Rectangle { anchors.fill: parent; color: "black" }

    Rectangle {
        id: appBar
        objectName: "livenessAppBar"
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: 56
        color: "black"
        z: 2

        AppBarNavigation {
            id: navigation
            item: appBar
        }
        ToolButton {
            objectName: "livenessBack"
            anchors { left: parent.left; leftMargin: 4; verticalCenter: parent.verticalCenter }
            contentItem: VeskaIcon { name: "arrow_back"; color: "white" }
            onClicked: navigation.navigator.pop()
        }
        Text {
            anchors.centerIn: parent
            text: "Xác thực Sinh trắc học (Liveness)"
            textFormat: Text.PlainText
            color: "white"
            font.pixelSize: 17
            font.bold: true
        }
        ToolButton {
            id: modeButton
            objectName: "livenessModeMenuButton"
            anchors { right: parent.right; rightMargin: 4; verticalCenter: parent.verticalCenter }
            contentItem: VeskaIcon { name: "filter_list"; color: "white" }
            PlainToolTip {
                visible: modeButton.hovered
                text: "Chọn chế độ kiểm tra"
            }
            onClicked: modeMenu.open()

            Menu {
                id: modeMenu
                objectName: "livenessModeMenu"
                y: modeButton.height
                width: 340
                Repeater {
                    model: liveness.modes
                    MenuItem {
                        required property var modelData
                        required property int index
                        objectName: "livenessMode_" + index
                        checkable: true
                        checked: liveness.mode === index
                        contentItem: Column {
                            leftPadding: 28
                            spacing: 2
                            Text {
                                width: 290
                                text: modelData.label
                                textFormat: Text.PlainText
                                font.bold: true
                                color: Theme.textPrimary
                            }
                            Text {
                                width: 290
                                text: modelData.description
                                textFormat: Text.PlainText
                                wrapMode: Text.WordWrap
                                font.pixelSize: 12
                                color: "grey"
                            }
                        }
                        onTriggered: liveness.restartSession(index)
                    }
                }
            }
        }
    }

    Item {
        id: body
        anchors { left: parent.left; right: parent.right; top: appBar.bottom; bottom: parent.bottom }

        VideoSurface {
            id: video
            objectName: "livenessVideo"
            anchors.fill: parent
            visible: liveness.cameraReady
            fillMode: VideoSurface.PreserveAspectCrop
            transform: Scale { origin.x: video.width / 2; xScale: -1 }
            Component.onCompleted: if (liveness.renderer) liveness.renderer.videoSink = video.videoSink
        }

        Column {
            objectName: "livenessPlaceholder"
            visible: !liveness.cameraReady
            anchors.centerIn: parent
            width: Math.min(parent.width - 48, 420)
            spacing: 14

            VeskaIcon {
                anchors.horizontalCenter: parent.horizontalCenter
                name: "videocam_off"
                color: "white"
                implicitWidth: 56
                implicitHeight: 56
            }
            Text {
                objectName: "livenessCameraMessage"
                width: parent.width
                text: liveness.cameraError.length > 0 ? liveness.cameraError : "Đang tải camera..."
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                horizontalAlignment: Text.AlignHCenter
                color: "white"
            }
            LivenessIconButton {
                objectName: "livenessRetryCamera"
                anchors.horizontalCenter: parent.horizontalCenter
                text: "Thử mở lại camera"
                iconName: "refresh"
                onClicked: liveness.initCamera()
            }
            LivenessIconButton {
                objectName: "livenessTestImage"
                anchors.horizontalCenter: parent.horizontalCenter
                text: "Kiểm tra bằng tệp ảnh"
                iconName: "image"
                tint: Theme.primary
                onClicked: liveness.testWithImageFile()
            }
        }

        LivenessOvalGuide {
            objectName: "livenessOval"
            anchors.fill: parent
            visible: liveness.cameraReady
            outlineColor: liveness.instructionColor
            progress: liveness.overallProgress
            fillLight: liveness.fillLight
        }

        LivenessInstructionCard {
            anchors { horizontalCenter: parent.horizontalCenter; bottom: parent.bottom; bottomMargin: 30 }
            width: Math.min(480, parent.width - 32)
            controller: liveness
        }
    }

    LivenessResultDialog {
        id: resultDialog
        controller: liveness
    }
}
