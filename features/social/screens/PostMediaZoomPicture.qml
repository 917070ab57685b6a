import QtQuick
import QtQuick.Controls
import Tessaly.Widgets
import Tessaly.Social

// One picture of the media viewer, fetched by the homeserver rule, zoomed
// by pinch or wheel between 0.5× and 4×, panned while zoomed, and zoomed in
// and back by a double tap. A spinner while it loads, a broken picture when it cannot.
MediaZoomArea {
    id: area

    property string reference
    readonly property bool zoomed: zoom.zoomed

    clip: true
    minimumScale: 0.5
    maximumScale: 4
    wheelScales: true
    onReferenceChanged: zoom.reset()

    SocialPicture {
        id: picture
        objectName: "postMediaPictureImage"
        anchors.fill: parent
        fill: false
        avatarUrl: area.reference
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
}
