import QtQuick
import QtQuick.Controls
import Tessaly.Widgets
import Tessaly.Social

// One picture of the media viewer, fetched by the homeserver rule, zoomed
// by pinch or wheel between 0.5× and 4× and panned by dragging; a double
// tap goes back to 1×. A spinner while it loads, a broken picture when it cannot.
Item {
    id: holder

    property string reference
    readonly property real minimumScale: 0.5
    readonly property real maximumScale: 4
    readonly property alias zoom: picture.scale
    readonly property bool zoomed: Math.abs(picture.scale - 1) > 0.01

    clip: true

    SocialPicture {
        id: picture
        objectName: "postMediaPictureImage"
        width: holder.width
        height: holder.height
        fill: false
        avatarUrl: holder.reference
        onAvatarUrlChanged: scale = 1
    }
    BusyIndicator {
        anchors.centerIn: parent
        visible: picture.status === AvatarImage.Loading
        running: visible
        palette.dark: "white"
    }
    VeskaIcon {
        objectName: "postMediaBroken"
        anchors.centerIn: parent
        visible: picture.status === AvatarImage.Error || picture.status === AvatarImage.None
        width: 64
        height: 64
        name: "broken_image"
        color: "#94A3B8"
    }
    PinchHandler {
        target: picture
        minimumScale: holder.minimumScale
        maximumScale: holder.maximumScale
        minimumRotation: 0
        maximumRotation: 0
    }
    WheelHandler {
        objectName: "postMediaWheel"
        target: null
        acceptedDevices: PointerDevice.Mouse | PointerDevice.TouchPad
        onWheel: event => picture.scale = Math.max(holder.minimumScale, Math.min(holder.maximumScale,
                                                   picture.scale * Math.pow(1.2, event.angleDelta.y / 120)))
    }
    DragHandler {
        target: picture
        enabled: holder.zoomed
    }
    TapHandler {
        onDoubleTapped: {
            picture.scale = 1
            picture.x = 0
            picture.y = 0
        }
    }
}
