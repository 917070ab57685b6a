import QtQuick
import QtQuick.Controls
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Social

// One picture over the whole window on black, fitted inside and zoomable
// from half to four times; a broken-picture icon when it cannot be shown.
Popup {
    id: viewer
    objectName: "wallImageViewer"

    // What it shows: a homeserver media address, or (plain) a file URL or
    // an address of the organisation's cover photos.
    property string source
    property bool plain: false

    function show(shown, plainPicture) {
        source = shown
        plain = plainPicture === true
        zoom.scale = 1
        zoom.x = 0
        zoom.y = 0
        open()
    }

    parent: Overlay.overlay
    x: 0
    y: 0
    width: parent ? parent.width : 0
    height: parent ? parent.height : 0
    padding: 0
    modal: true
    background: Rectangle { color: "black" }

    readonly property bool isFile: plain
    readonly property bool shown: isFile ? file.status === Image.Ready : picture.status === AvatarImage.Ready
    readonly property bool failed: source === "" || (isFile ? file.status === Image.Error : picture.status === AvatarImage.Error)

    Item {
        id: zoom
        objectName: "wallViewerZoom"
        anchors.fill: parent
        transformOrigin: Item.Center
        SocialPicture {
            id: picture
            objectName: "wallViewerPicture"
            anchors.fill: parent
            fill: false
            avatarUrl: viewer.isFile ? "" : viewer.source
        }
        Image {
            id: file
            objectName: "wallViewerFile"
            anchors.fill: parent
            fillMode: Image.PreserveAspectFit
            asynchronous: true
            source: viewer.isFile ? viewer.source : ""
        }
        PinchHandler {
            target: zoom
            minimumScale: 0.5
            maximumScale: 4
        }
        DragHandler { target: zoom }
        WheelHandler {
            onWheel: event => zoom.scale = Math.max(0.5, Math.min(4, zoom.scale * (event.angleDelta.y > 0 ? 1.1 : 1 / 1.1)))
        }
    }
    VeskaIcon {
        objectName: "wallViewerBroken"
        visible: viewer.failed
        anchors.centerIn: parent
        width: 64
        height: 64
        name: "broken_image"
        color: Qt.rgba(1, 1, 1, 0.6)
    }
    WallIconButton {
        objectName: "wallViewerClose"
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.topMargin: 40
        anchors.rightMargin: 20
        size: 44
        overPicture: true
        iconName: "close"
        onClicked: viewer.close()
    }
}
