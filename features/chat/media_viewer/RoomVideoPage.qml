import QtQuick
import QtQuick.Controls
import Tessaly.Chat
import Tessaly.Widgets

// One film of the room media viewer: its poster with the play button, then
// the film itself from the page's one player. A film that cannot be started
// is reported to the viewer.
Item {
    id: page

    property string roomId
    property string eventId
    property string fileName
    property string mediaUrl
    property bool inMemory: false
    property int quarterTurns: 0

    readonly property alias playback: playback

    signal loadFailed()
    signal tapped()

    VideoPlayback {
        id: playback
        objectName: "roomVideoPlayback"
        roomId: page.roomId
        eventId: page.eventId
        fileName: page.fileName
        mediaUrl: page.mediaUrl
        surface: VideoPlayback.ViewerPage
        videoOutput: output
        view: page
        onFailed: page.loadFailed()
    }

    Item {
        id: turned
        readonly property bool sideways: page.quarterTurns % 2 === 1
        anchors.centerIn: parent
        width: sideways ? parent.height : parent.width
        height: sideways ? parent.width : parent.height
        rotation: page.quarterTurns * 90

        Rectangle {
            id: posterFallback
            objectName: "roomVideoPoster"
            anchors.fill: parent
            color: Qt.rgba(0, 0, 0, 0.4)
            visible: !poster.visible && playback.state !== VideoPlayback.Ready
            VeskaIcon { anchors.centerIn: parent; width: 120; height: 120; name: "movie"; color: Qt.rgba(1, 1, 1, 0.3) }
        }
        // Bytes already in memory may be a picture; a film's draw nothing.
        ChatMediaImage {
            id: poster
            anchors.fill: parent
            visible: page.inMemory && status !== ChatMediaImage.Error
            roomId: page.inMemory ? page.roomId : ""
            eventId: page.inMemory ? page.eventId : ""
            fillMode: ChatMediaImage.Fit
        }
        VideoSurface {
            id: output
            objectName: "roomVideoOutput"
            anchors.fill: parent
            visible: playback.state === VideoPlayback.Ready
            fillMode: VideoSurface.PreserveAspectFit
        }
    }

    TapHandler { onSingleTapped: page.tapped() }

    BusyIndicator {
        objectName: "roomVideoSpinner"
        anchors.centerIn: parent
        running: playback.state === VideoPlayback.Loading
        visible: running
        palette.dark: "white"
    }
    VideoPlayButton {
        id: playButton
        objectName: "roomVideoPlayButton"
        anchors.centerIn: parent
        diameter: 72
        visible: playback.state !== VideoPlayback.Loading && !playback.playing
        onClicked: playback.play()
    }
}
