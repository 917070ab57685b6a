import QtQuick
import QtQuick.Controls
import Tessaly.App
import Tessaly.Widgets

// A picture at full size on black, to pan and zoom.
Popup {
    id: dialog
    objectName: "aiImageDialog"

    property string source

    function show(url) {
        source = url
        open()
    }

    parent: Overlay.overlay
    modal: true
    x: 10
    y: 10
    width: parent ? parent.width - 20 : 400
    height: parent ? parent.height - 20 : 400
    padding: 0
    background: Rectangle { color: "black" }
    onClosed: { source = ""; picture.scale = 1 }

    contentItem: Item {
        clip: true
        Image {
            id: picture
            objectName: "aiImageDialogPicture"
            anchors.fill: parent
            source: dialog.source
            fillMode: Image.PreserveAspectFit
            asynchronous: true
            DragHandler { }
            PinchHandler { minimumScale: 1; maximumScale: 5 }
            WheelHandler {
                onWheel: event => picture.scale = Math.max(1, Math.min(5, picture.scale * (event.angleDelta.y > 0 ? 1.1 : 1 / 1.1)))
            }
        }
        AiIconButton {
            objectName: "aiImageDialogClose"
            anchors.top: parent.top
            anchors.right: parent.right
            anchors.margins: 8
            glyph: "close"
            tint: "white"
            onClicked: dialog.close()
        }
    }
}
