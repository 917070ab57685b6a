import QtQuick
import QtQuick.Controls
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Chat

// The small square picture of a quoted image or video at the end of a reply
// quote, cropped to the square.
Item {
    id: thumbnail
    objectName: "replyMediaThumbnail"

    property string roomId
    property string eventId
    property bool isVideo: false
    property real size: 38

    readonly property bool shown: picture.pictureSize.width > 0

    width: size
    height: size

    Rectangle {
        anchors.fill: parent
        radius: 6
        color: Theme.isDark ? Qt.rgba(1, 1, 1, 0.1) : "#E2E8F0"
        visible: !thumbnail.shown
        BusyIndicator {
            objectName: "replyMediaThumbnailSpinner"
            anchors.centerIn: parent
            width: 12
            height: 12
            palette.dark: Theme.primary
            visible: picture.loading
            running: visible
        }
        VeskaIcon {
            objectName: "replyMediaThumbnailIcon"
            anchors.centerIn: parent
            width: 18
            height: 18
            visible: !picture.loading
            name: thumbnail.isVideo ? "videocam" : "image"
            color: Theme.textTertiary
        }
    }
    ChatMediaImage {
        id: picture
        objectName: "replyMediaThumbnailPicture"
        anchors.fill: parent
        roomId: thumbnail.roomId
        eventId: thumbnail.eventId
        fillMode: ChatMediaImage.Cover
        radius: 6
        decodeWidth: Math.floor(thumbnail.size * 2)
    }
    Rectangle {
        objectName: "replyMediaThumbnailPlay"
        visible: thumbnail.isVideo && thumbnail.shown
        anchors.centerIn: parent
        width: 16
        height: 16
        radius: 8
        color: Qt.rgba(0, 0, 0, 0.55)
        VeskaIcon {
            anchors.centerIn: parent
            width: 10
            height: 10
            name: "play_arrow"
            color: "white"
        }
    }
}
