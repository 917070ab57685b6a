import QtQuick
import Tessaly.App
import Tessaly.Profile

// The cover drawn where no cover picture can be: a gradient from the
// theme's primary colour to sky blue, left to right. With `photo` set it
// shows the organisation's default cover photo over it, for a wall that
// has no cover at all; the gradient stays while the photo cannot load.
Rectangle {
    id: cover
    objectName: "defaultCover"

    property bool photo: false

    gradient: Gradient {
        orientation: Gradient.Horizontal
        GradientStop { position: 0.0; color: Theme.primary }
        GradientStop { position: 1.0; color: "#38BDF8" }
    }

    Image {
        objectName: "defaultCoverPhoto"
        anchors.fill: parent
        visible: cover.photo && status === Image.Ready
        source: cover.photo ? CoverPhotos.defaultPhotoUrl : ""
        fillMode: Image.PreserveAspectCrop
        asynchronous: true
        clip: true
    }
}
