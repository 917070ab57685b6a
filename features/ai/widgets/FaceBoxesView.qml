import QtQuick
import Tessaly.Ai

// The decoded photo at the width it is given, its height kept to the
// photo's aspect, with a frame per face: white for a stranger, green with the
// name under it for a recognised colleague.
Item {
    id: view
    objectName: "faceBoxes"

    property FaceTagSuggestionsController controller
    readonly property real scale: controller && controller.photoWidth > 0 ? width / controller.photoWidth : 0

    implicitHeight: controller && controller.photoWidth > 0 ? width * controller.photoHeight / controller.photoWidth : 0
    // A box a detector placed past the photo's edge stays on the photo.
    clip: true

    FacePhotoItem {
        objectName: "facePhoto"
        anchors.fill: parent
        image: view.controller ? view.controller.photo : undefined
        radius: 12
    }

    Repeater {
        model: view.controller ? view.controller.faces : []
        delegate: Rectangle {
            required property var modelData
            required property int index
            objectName: "faceFrame_" + index
            readonly property bool matched: modelData.matched
            x: modelData.x * view.scale
            y: modelData.y * view.scale
            width: modelData.width * view.scale
            height: modelData.height * view.scale
            radius: 6
            color: "transparent"
            border.width: 2
            border.color: matched ? "#22C55E" : Qt.rgba(1, 1, 1, 0.7)

            Rectangle {
                objectName: "faceFrameLabel_" + index
                visible: parent.matched
                anchors.horizontalCenter: parent.horizontalCenter
                y: parent.height + 1.1 * height - height
                width: Math.min(label.implicitWidth + 8, Math.max(parent.width * 2, 60))
                height: label.implicitHeight + 4
                radius: 4
                color: "#22C55E"
                Text {
                    id: label
                    anchors.fill: parent
                    anchors.leftMargin: 4
                    anchors.rightMargin: 4
                    text: modelData.label
                    textFormat: Text.PlainText
                    color: "white"
                    font.pixelSize: 11
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
            }
        }
    }
}
