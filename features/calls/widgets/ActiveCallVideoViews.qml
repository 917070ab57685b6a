import QtQuick
import QtQuick.Controls
import Tessaly.Widgets
import Tessaly.Calls

// A video call's pictures: the remote video filling the page and, while the
// camera is on and no screen is shared, the mirrored local preview, which
// the user drags within the page's margins.
Item {
    id: views

    required property ActiveCallController controller

    // The preview's stored position: distances from the right edge and the top.
    property real storedRight: 16
    property real storedTop: 100

    // A renderer is null before the call's media started.
    function attach(renderer, output) {
        if (renderer)
            renderer.videoSink = output.videoSink
    }

    VideoSurface {
        id: remote
        objectName: "remoteVideo"
        anchors.fill: parent
        fillMode: VideoSurface.PreserveAspectCrop
        Component.onCompleted: views.attach(views.controller.remoteRenderer, remote)
    }
    Rectangle {
        objectName: "remoteVideoWaiting"
        anchors.fill: parent
        visible: !views.controller.remoteHasVideo
        color: "#0B1220"
        BusyIndicator {
            anchors.centerIn: parent
            running: parent.visible
            palette.dark: "white"
        }
    }

    Item {
        id: preview
        objectName: "localPreview"
        visible: views.controller.cameraOn && !views.controller.screenSharing
        width: 120
        height: 160
        x: views.width - width - views.controller.previewDistance(views.storedRight, 16, views.width - 136)
        y: views.controller.previewDistance(views.storedTop, 80, views.height - 260)

        SoftShadow {
            anchors.fill: parent
            radius: 12
            color: Qt.rgba(0, 0, 0, 0.35)
            offsetY: 3
        }
        Rectangle {
            anchors.fill: parent
            radius: 12
            color: "black"
            border.width: 2
            border.color: "white"
            Item {
                anchors.fill: parent
                anchors.margins: 2
                clip: true
                VideoSurface {
                    id: local
                    objectName: "localVideo"
                    anchors.fill: parent
                    fillMode: VideoSurface.PreserveAspectCrop
                    transform: Scale { origin.x: local.width / 2; xScale: -1 }
                    Component.onCompleted: views.attach(views.controller.localRenderer, local)
                }
            }
        }
        DragHandler {
            id: drag
            target: null
            property point last: Qt.point(0, 0)
            onActiveChanged: last = Qt.point(0, 0)
            onTranslationChanged: {
                views.storedRight -= translation.x - last.x
                views.storedTop += translation.y - last.y
                last = translation
            }
        }
    }
}
