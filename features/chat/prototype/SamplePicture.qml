import QtQuick

// A sample picture bundled with the app; the variation picks one so that
// neighbouring tiles differ.
Image {
    objectName: "samplePicture"
    property int variation: 0
    property bool video: false

    source: Qt.resolvedUrl(video ? "samples/video_" + (variation % 4) + ".png"
                                 : "samples/photo_" + (variation % 8) + ".png")
    fillMode: Image.PreserveAspectCrop
    clip: true
}
