import QtQuick
import Tessaly.App
import Tessaly.Chat
import Tessaly.Widgets

// The thumbnails along the bottom of the room media viewer. It shows only
// bytes already in memory and downloads nothing; the rest are placeholders.
Item {
    id: strip

    property alias model: thumbnails.model
    property string roomId
    property int currentIndex: 0

    signal thumbnailTapped(int index)

    implicitHeight: 52 + 32

    // Centres the thumbnail of that index when the strip is shown.
    function scrollTo(index) {
        if (!visible || thumbnails.contentWidth <= thumbnails.width)
            return
        const target = index * 56 - width / 2 + 28
        scroll.to = Math.max(0, Math.min(target, thumbnails.contentWidth - thumbnails.width))
        scroll.restart()
    }

    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0; color: "transparent" }
            GradientStop { position: 1; color: Qt.rgba(0, 0, 0, 0.75) }
        }
    }

    ListView {
        id: thumbnails
        x: 8
        y: 16
        width: parent.width - 16
        height: 52
        orientation: ListView.Horizontal
        spacing: 8
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        NumberAnimation { id: scroll; target: thumbnails; property: "contentX"; duration: 250; easing.type: Easing.OutCubic }

        delegate: Item {
            id: thumb
            required property int index
            required property string eventId
            required property bool isVideo
            required property bool isImageType
            required property bool inMemory

            objectName: "room_media_thumb_" + eventId
            width: 48
            height: 52

            Rectangle {
                y: 2
                width: 48
                height: 48
                radius: 8
                color: "#1E293B"
                clip: true
                VeskaIcon {
                    anchors.centerIn: parent
                    width: 22
                    height: 22
                    visible: !picture.visible
                    name: thumb.isVideo && !thumb.isImageType ? "videocam" : "image"
                    color: Qt.rgba(1, 1, 1, 0.6)
                }
                ChatMediaImage {
                    id: picture
                    anchors.fill: parent
                    visible: thumb.inMemory && status !== ChatMediaImage.Error
                    roomId: thumb.inMemory ? strip.roomId : ""
                    eventId: thumb.inMemory ? thumb.eventId : ""
                    fillMode: ChatMediaImage.Cover
                    decodeWidth: 96
                    radius: 8
                }
                VeskaIcon {
                    anchors.centerIn: parent
                    width: 18
                    height: 18
                    visible: thumb.isVideo
                    name: "movie_play"
                    color: "white"
                }
                Rectangle {
                    anchors.fill: parent
                    radius: 8
                    color: "transparent"
                    border.width: thumb.index === strip.currentIndex ? 2.5 : 1.0
                    border.color: thumb.index === strip.currentIndex ? Theme.primary : Qt.rgba(1, 1, 1, 0.3)
                    Behavior on border.width { NumberAnimation { duration: 200 } }
                    Behavior on border.color { ColorAnimation { duration: 200 } }
                }
            }
            TapHandler {
                // Its own tap: the page below does not see it.
                gesturePolicy: TapHandler.ReleaseWithinBounds
                onTapped: strip.thumbnailTapped(thumb.index)
            }
        }
    }
}
