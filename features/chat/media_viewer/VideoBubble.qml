import QtQuick
import QtQuick.Controls
import Tessaly.App
import Tessaly.Chat
import Tessaly.Widgets

// The card of a video message: a poster with the film's name and size, the
// film itself once it plays, and its share and download buttons.
Item {
    id: card
    objectName: "videoBubble"

    property string roomId
    property string eventId
    property string fileName
    property string sizeText
    property string mediaUrl
    property real maxWidth: 340

    readonly property alias playback: playback

    implicitWidth: Math.max(240, Math.min(340, maxWidth))
    implicitHeight: width * 9 / 16

    VideoPlayback {
        id: playback
        objectName: "videoPlayback"
        roomId: card.roomId
        eventId: card.eventId
        fileName: card.fileName
        mediaUrl: card.mediaUrl
        surface: VideoPlayback.Bubble
        videoOutput: output
        view: card
    }

    Rectangle {
        id: frame
        anchors.fill: parent
        radius: 14
        color: "#0F172A"
        clip: true

        Column {
            objectName: "videoPoster"
            anchors.centerIn: parent
            width: parent.width - 32
            spacing: 4
            VeskaIcon { anchors.horizontalCenter: parent.horizontalCenter; width: 36; height: 36; name: "movie"; color: Qt.rgba(1, 1, 1, 0.7) }
            Text {
                objectName: "videoFileName"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: card.fileName || "Video"
                textFormat: Text.PlainText
                elide: Text.ElideMiddle
                font.family: Theme.fontFamily
                font.pixelSize: 13
                font.weight: Font.DemiBold
                color: "white"
            }
            Text {
                objectName: "videoSize"
                visible: card.sizeText.length > 0
                anchors.horizontalCenter: parent.horizontalCenter
                text: card.sizeText
                textFormat: Text.PlainText
                font.family: Theme.fontFamily
                font.pixelSize: 11
                color: Qt.rgba(1, 1, 1, 0.7)
            }
        }

        VideoSurface {
            id: output
            objectName: "videoOutput"
            anchors.fill: parent
            visible: playback.state === VideoPlayback.Ready
            fillMode: VideoSurface.PreserveAspectFit
            TapHandler { onTapped: playback.playing ? playback.pause() : playback.play() }
        }

        Rectangle {
            objectName: "videoLoading"
            anchors.fill: parent
            visible: playback.state === VideoPlayback.Loading
            color: Qt.rgba(0, 0, 0, 0.55)
            Column {
                anchors.centerIn: parent
                spacing: 8
                BusyIndicator { anchors.horizontalCenter: parent.horizontalCenter; width: 32; height: 32; running: parent.visible }
                Text {
                    text: "Đang tải & giải mã video..."
                    font.family: Theme.fontFamily
                    font.pixelSize: 12
                    color: "white"
                }
            }
        }

        VideoPlayButton {
            objectName: "videoPlayButton"
            anchors.centerIn: parent
            visible: playback.state !== VideoPlayback.Loading && !playback.playing
            onClicked: playback.play()
        }

        Rectangle {
            objectName: "videoError"
            anchors.fill: parent
            visible: playback.state === VideoPlayback.Failed
            color: Qt.rgba(0, 0, 0, 0.7)
            Column {
                anchors.centerIn: parent
                width: parent.width - 24
                spacing: 6
                VeskaIcon { anchors.horizontalCenter: parent.horizontalCenter; width: 24; height: 24; name: "warning"; color: "#FBBF24" }
                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: "Không thể phát trực tiếp"
                    font.family: Theme.fontFamily
                    font.pixelSize: 13
                    font.weight: Font.DemiBold
                    color: "white"
                }
                Text {
                    objectName: "videoErrorDetails"
                    anchors.horizontalCenter: parent.horizontalCenter
                    visible: playback.errorText.length > 0
                    text: "Chi tiết lỗi"
                    font.family: Theme.fontFamily
                    font.pixelSize: 11
                    font.underline: true
                    color: Qt.rgba(1, 1, 1, 0.8)
                    HoverHandler { id: detailsHover }
                    PlainToolTip {
                        visible: detailsHover.hovered
                        text: playback.errorText
                    }
                }
                Button {
                    objectName: "videoSaveToWatch"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: "Tải về máy để xem"
                    font.family: Theme.fontFamily
                    font.pixelSize: 12
                    onClicked: playback.save()
                }
            }
        }

        Row {
            anchors.top: parent.top
            anchors.right: parent.right
            anchors.margins: 6
            spacing: 6
            GlassIconButton {
                objectName: "videoShareButton"
                iconName: "share"
                tooltip: "Chia sẻ video"
                onClicked: playback.share()
            }
            GlassIconButton {
                objectName: "videoDownloadButton"
                iconName: "download"
                tooltip: "Tải video về máy"
                onClicked: playback.save()
            }
        }
    }
}
