import QtQuick
import QtQuick.Controls
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Social

// The inline film of a post, a story or the media viewer: loading and error
// views over a dark gradient, then the film with its play overlay and, with
// controls, the time badge, the mute and full-screen buttons and the
// progress bar. A tap outside the buttons plays or pauses.
Item {
    id: widget

    // An mxc reference or a homeserver media address; a local path or
    // "file:" address only with localPreview.
    property string url
    // The user's own picked file: only then it may play from disk.
    property bool localPreview: false
    property bool autoplay: false
    property bool showsControls: true
    property bool looping: true
    property bool muted: false
    // Shows the full-screen button (with controls), which emits fullscreenRequested.
    property bool fullscreenButton: false
    readonly property alias playback: playback

    signal fullscreenRequested()

    implicitWidth: 320
    implicitHeight: 240

    PostVideoLabels {
        id: labels
        languageCode: L10n.languageCode
    }
    SocialVideoPlayback {
        id: playback
        objectName: "socialVideoPlayback"
        url: widget.url
        localPreview: widget.localPreview
        autoplay: widget.autoplay
        looping: widget.looping
        muted: widget.muted
        videoOutput: output
    }

    Rectangle {
        objectName: "socialVideoBackdrop"
        anchors.fill: parent
        visible: playback.state !== SocialVideoPlayback.Ready
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: "#0F172A" }
            GradientStop { position: 1; color: "#1E293B" }
        }
        Column {
            objectName: "socialVideoLoading"
            anchors.centerIn: parent
            visible: playback.state === SocialVideoPlayback.Loading
            spacing: 10
            BusyIndicator {
                anchors.horizontalCenter: parent.horizontalCenter
                running: parent.visible
                palette.dark: "white"
            }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: labels.texts.videoLoading
                textFormat: Text.PlainText
                color: "white"
                font.family: Theme.fontFamily
                font.pixelSize: 13
            }
        }
        Column {
            objectName: "socialVideoError"
            anchors.centerIn: parent
            visible: playback.state === SocialVideoPlayback.Failed
            spacing: 8
            VeskaIcon {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 36
                height: 36
                name: "videocam_off"
                color: "#94A3B8"
            }
            Text {
                objectName: "socialVideoErrorText"
                anchors.horizontalCenter: parent.horizontalCenter
                text: labels.texts.videoFailed
                textFormat: Text.PlainText
                color: "white"
                font.family: Theme.fontFamily
                font.pixelSize: 13
            }
            Button {
                objectName: "socialVideoRetry"
                anchors.horizontalCenter: parent.horizontalCenter
                flat: true
                icon.source: "qrc:/qt/qml/Tessaly/Widgets/icons/refresh.svg"
                icon.color: "#93C5FD"
                text: labels.texts.videoRetry
                palette.buttonText: "#93C5FD"
                onClicked: playback.retry()
            }
        }
    }

    Rectangle {
        objectName: "socialVideoReady"
        anchors.fill: parent
        visible: playback.state === SocialVideoPlayback.Ready
        color: "black"

        VideoSurface {
            id: output
            objectName: "socialVideoOutput"
            anchors.centerIn: parent
            width: Math.min(parent.width, parent.height)
            height: width
            fillMode: VideoSurface.PreserveAspectFit
        }
        TapHandler {
            objectName: "socialVideoTap"
            onTapped: playback.togglePlay()
        }
        Rectangle {
            objectName: "socialVideoPlayOverlay"
            anchors.centerIn: parent
            visible: !playback.playing
            width: 58
            height: 58
            radius: 29
            color: Qt.rgba(0, 0, 0, 0.55)
            border.color: "white"
            border.width: 2
            VeskaIcon {
                anchors.centerIn: parent
                width: 30
                height: 30
                name: "play_arrow"
                color: "white"
            }
        }
        Rectangle {
            objectName: "socialVideoBadge"
            visible: widget.showsControls
            x: 10
            y: 10
            width: badgeRow.implicitWidth + 16
            height: 26
            radius: 13
            color: Qt.rgba(0, 0, 0, 0.6)
            Row {
                id: badgeRow
                anchors.centerIn: parent
                spacing: 6
                VeskaIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 14
                    height: 14
                    name: "videocam"
                    color: "#EF4444"
                }
                Text {
                    objectName: "socialVideoTime"
                    anchors.verticalCenter: parent.verticalCenter
                    text: playback.timeText
                    textFormat: Text.PlainText
                    color: "white"
                    font.family: Theme.fontFamily
                    font.pixelSize: 12
                    font.weight: Font.DemiBold
                }
            }
        }
        Row {
            visible: widget.showsControls
            anchors.right: parent.right
            anchors.bottom: progress.top
            anchors.margins: 8
            spacing: 6
            RoundButton {
                id: mute
                objectName: "socialVideoMute"
                width: 36
                height: 36
                background: Rectangle { radius: 18; color: Qt.rgba(0, 0, 0, 0.55) }
                contentItem: VeskaIcon { name: playback.muted ? "volume_off" : "volume_up"; color: "white" }
                PlainToolTip { visible: mute.hovered; text: playback.muted ? labels.texts.videoUnmute : labels.texts.videoMute }
                onClicked: widget.muted = !playback.muted
            }
            RoundButton {
                id: fullscreen
                objectName: "socialVideoFullscreen"
                visible: widget.fullscreenButton
                width: 36
                height: 36
                background: Rectangle { radius: 18; color: Qt.rgba(0, 0, 0, 0.55) }
                contentItem: VeskaIcon { name: "fit_screen"; color: "white" }
                PlainToolTip { visible: fullscreen.hovered; text: labels.texts.videoFullscreen }
                onClicked: widget.fullscreenRequested()
            }
        }
        Item {
            id: progress
            objectName: "socialVideoProgress"
            visible: widget.showsControls
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: 12
            Rectangle {
                anchors.bottom: parent.bottom
                width: parent.width
                height: 4
                color: Qt.rgba(1, 1, 1, 0.12)
                Rectangle {
                    width: parent.width * playback.buffered
                    height: parent.height
                    color: Qt.rgba(1, 1, 1, 0.38)
                }
                Rectangle {
                    objectName: "socialVideoPlayed"
                    width: parent.width * playback.played
                    height: parent.height
                    color: "#3B82F6"
                }
            }
            MouseArea {
                anchors.fill: parent
                onPressed: mouse => playback.seek(mouse.x / width)
                onPositionChanged: mouse => { if (pressed) playback.seek(mouse.x / width) }
            }
        }
    }
}
