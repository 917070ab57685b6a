import QtQuick
import QtQuick.Controls
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Chat

// A voice or audio message in its bubble: play, the waveform to seek on,
// the speed, the time and the AI transcript.
Column {
    id: root
    objectName: "voiceWaveformPlayer"

    property string roomId
    // The row's bubble map: eventId aside, the file facts and the voice metadata.
    property var bubble: ({})
    property string eventId
    property bool own: false
    readonly property alias controller: player

    readonly property color accent: !Theme.isDark ? Theme.primary : own ? "#60A5FA" : "#38BDF8"
    readonly property color unplayed: Theme.isDark ? Qt.rgba(1, 1, 1, 0.24) : own ? "#CBD5E1" : "#D1D5DB"
    readonly property color textColour: Theme.isDark ? Qt.rgba(1, 1, 1, 0.7) : own ? "#334155" : "#475569"
    readonly property color amber: "#FFA000"

    width: 260
    spacing: 4

    VoiceWaveformPlayerController {
        id: player
        roomId: root.roomId
        eventId: root.eventId
        mediaUrl: root.bubble.mediaUrl || ""
        mimeType: root.bubble.mimeType || ""
        fileName: root.bubble.fileName || ""
        encrypted: root.bubble.encrypted || false
        waveform: root.bubble.audioWaveform || []
        durationMs: root.bubble.audioDurationMs || 0
        consentHost: consentSheets.item
        view: root
    }
    // Asked only in an encrypted room, before a transcript.
    Loader {
        id: consentSheets
        visible: false
        active: root.bubble.encrypted || false
        sourceComponent: MediaAiSheets {}
    }

    Row {
        spacing: 8
        Rectangle {
            id: playButton
            objectName: "voicePlayButton"
            width: 42
            height: 42
            radius: 21
            color: player.hasError ? root.amber : root.accent
            BusyIndicator {
                objectName: "voiceLoading"
                anchors.centerIn: parent
                width: 24
                height: 24
                running: player.loading
                visible: player.loading
            }
            VeskaIcon {
                anchors.centerIn: parent
                visible: !player.loading
                width: 26
                height: 26
                color: "white"
                name: player.hasError ? "replay" : player.playing ? "pause" : "play_arrow"
            }
            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: player.togglePlay()
            }
        }
        VoiceWaveformCanvas {
            id: waveform
            objectName: "voicePlayerWaveform"
            width: root.width - playButton.width - speedChip.width - 16
            height: 38
            anchors.verticalCenter: parent.verticalCenter
            samples: player.samples
            progress: player.progress
            playedColor: root.accent
            unplayedColor: root.unplayed
            MouseArea {
                anchors.fill: parent
                onPressed: (mouse) => player.seekToFraction(mouse.x / width)
                onPositionChanged: (mouse) => { if (pressed) player.seekToFraction(mouse.x / width) }
            }
        }
        Rectangle {
            id: speedChip
            objectName: "voiceSpeedChip"
            anchors.verticalCenter: parent.verticalCenter
            width: speedText.implicitWidth + 12
            height: 22
            radius: 11
            color: Qt.rgba(root.accent.r, root.accent.g, root.accent.b, 0.12)
            Text {
                id: speedText
                objectName: "voiceSpeedText"
                anchors.centerIn: parent
                text: player.speedText
                textFormat: Text.PlainText
                font.family: Theme.fontFamily
                font.pixelSize: 11
                font.weight: Font.DemiBold
                color: root.accent
            }
            MouseArea {
                anchors.fill: parent
                onClicked: player.cycleSpeed()
            }
        }
    }
    Item {
        x: waveform.x
        width: waveform.width
        height: 16
        Row {
            visible: !player.hasError
            spacing: 4
            anchors.verticalCenter: parent.verticalCenter
            VeskaIcon { width: 12; height: 12; name: "mic"; color: root.textColour; anchors.verticalCenter: parent.verticalCenter }
            Text {
                text: "Tin nhắn thoại"
                font.family: Theme.fontFamily
                font.pixelSize: 11
                color: root.textColour
            }
        }
        Text {
            objectName: "voiceTimeText"
            visible: !player.hasError
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            text: player.timeText
            textFormat: Text.PlainText
            font.family: Theme.fontFamily
            font.pixelSize: 11
            color: root.textColour
        }
        Row {
            visible: player.hasError
            width: parent.width
            spacing: 4
            anchors.verticalCenter: parent.verticalCenter
            VeskaIcon { width: 12; height: 12; name: "error_outline"; color: root.amber; anchors.verticalCenter: parent.verticalCenter }
            Text {
                objectName: "voiceErrorText"
                width: parent.width - 60
                elide: Text.ElideRight
                text: player.errorText
                textFormat: Text.PlainText
                font.family: Theme.fontFamily
                font.pixelSize: 11
                color: root.textColour
            }
            Text {
                text: "Thử lại"
                font.family: Theme.fontFamily
                font.pixelSize: 11
                color: root.accent
            }
        }
    }
    Row {
        x: waveform.x
        spacing: 4
        BusyIndicator {
            visible: player.transcribing
            running: visible
            width: 12
            height: 12
        }
        VeskaIcon {
            visible: !player.transcribing
            width: 12
            height: 12
            name: "subtitles"
            color: root.accent
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            objectName: "voiceTranscribeButton"
            text: player.transcribeLabel
            textFormat: Text.PlainText
            font.family: Theme.fontFamily
            font.pixelSize: 11
            color: root.accent
            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: player.transcribe()
            }
        }
    }
    Rectangle {
        objectName: "voiceTranscriptBox"
        visible: player.showTranscript && (player.transcript !== "" || player.transcribing)
        width: root.width
        height: transcriptText.implicitHeight + 16
        radius: 8
        color: "transparent"
        border.width: 1
        border.color: Qt.rgba(root.accent.r, root.accent.g, root.accent.b, 0.3)
        TextEdit {
            id: transcriptText
            objectName: "voiceTranscriptText"
            x: 8
            y: 8
            width: parent.width - 16
            readOnly: true
            selectByMouse: true
            wrapMode: TextEdit.Wrap
            textFormat: TextEdit.PlainText
            text: player.transcript !== "" ? player.transcript : "AI đang nghe và chép văn bản..."
            font.family: Theme.fontFamily
            font.pixelSize: 12
            font.italic: player.transcript === ""
            color: root.textColour
        }
    }
}
