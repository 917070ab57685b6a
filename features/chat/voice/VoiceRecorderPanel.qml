import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Chat

// Records a voice message and sends it to the room: it starts as soon as it
// is shown; pause, stop for review, re-record, cancel or send.
Item {
    id: panel
    objectName: "voiceRecorderPanel"

    property alias roomId: recorder.roomId
    property bool showPickFileButton: false
    readonly property alias controller: recorder
    readonly property color recordingRed: "#EF4444"
    readonly property color amber: "#F59E0B"

    signal closeRequested()
    signal pickFileRequested()

    implicitHeight: content.implicitHeight + 32

    VoiceRecorderController {
        id: recorder
        onCloseRequested: panel.closeRequested()
        onPickFileRequested: panel.pickFileRequested()
        onSnackBarRequested: (text) => SnackBar.show(panel, text, 4000)
    }
    Component.onCompleted: Qt.callLater(recorder.beginRecording)

    // 0 to 1 over 1.1 s and back, for the dot and the waiting bars.
    property real pulse: 0
    SequentialAnimation on pulse {
        loops: Animation.Infinite
        NumberAnimation { from: 0; to: 1; duration: 1100; easing.type: Easing.InOutSine }
        NumberAnimation { from: 1; to: 0; duration: 1100; easing.type: Easing.InOutSine }
    }

    ColumnLayout {
        id: content
        anchors.fill: parent
        anchors.margins: 16
        spacing: 12

        Rectangle {
            Layout.alignment: Qt.AlignHCenter
            width: 36
            height: 4
            radius: 2
            color: Theme.border
        }
        RowLayout {
            Layout.alignment: Qt.AlignHCenter
            spacing: 8
            Rectangle {
                objectName: "voiceRecordingDot"
                width: 10
                height: 10
                radius: 5
                color: recorder.recording ? Qt.rgba(0.937, 0.267, 0.267, 0.4 + 0.6 * panel.pulse)
                                          : recorder.paused ? panel.amber : Theme.primary
            }
            Text {
                objectName: "voiceRecorderStatus"
                text: recorder.statusText
                textFormat: Text.PlainText
                font.family: Theme.fontFamily
                font.pixelSize: 14
                font.weight: Font.DemiBold
                color: Theme.textPrimary
            }
        }
        Text {
            objectName: "voiceRecorderTime"
            Layout.alignment: Qt.AlignHCenter
            text: recorder.timeText
            textFormat: Text.PlainText
            font.family: Theme.fontFamily
            font.pixelSize: 32
            font.bold: true
            color: recorder.recording ? panel.recordingRed : Theme.accentText
        }
        Rectangle {
            objectName: "voiceWaveformBox"
            Layout.fillWidth: true
            Layout.preferredHeight: 72
            radius: 16
            color: "transparent"
            border.width: 1
            border.color: recorder.recording ? Qt.rgba(0.937, 0.267, 0.267, 0.35) : Theme.border

            VoiceWaveformCanvas {
                objectName: "voiceLiveWaveform"
                visible: !recorder.permissionDenied
                anchors.fill: parent
                anchors.leftMargin: 12
                anchors.rightMargin: 12
                anchors.topMargin: 8
                anchors.bottomMargin: 8
                live: true
                samples: recorder.samples
                phase: panel.pulse
                dimmed: recorder.waveformDimmed
                playedColor: recorder.recording ? panel.recordingRed : Theme.primary
            }
            Text {
                objectName: "voicePermissionText"
                visible: recorder.permissionDenied
                anchors.centerIn: parent
                width: parent.width - 24
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                text: "Vui lòng cấp quyền truy cập micro để ghi âm."
                font.family: Theme.fontFamily
                font.pixelSize: 13
                color: Theme.textSecondary
            }
        }
        Text {
            objectName: "voiceSendError"
            visible: recorder.sendError !== ""
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: recorder.sendError
            textFormat: Text.PlainText
            font.family: Theme.fontFamily
            font.pixelSize: 12
            color: Theme.error
        }

        // Permission refused: one way on.
        VeskaButton {
            objectName: "voiceRetryPermission"
            visible: recorder.permissionDenied
            Layout.alignment: Qt.AlignHCenter
            text: "Thử cấp quyền & ghi âm lại"
            iconName: "mic"
            pressedAction: () => recorder.beginRecording()
        }
        RowLayout {
            objectName: "voiceRecordingActions"
            visible: !recorder.permissionDenied && !recorder.reviewing
            Layout.alignment: Qt.AlignHCenter
            spacing: 12
            VoiceCircleButton {
                objectName: "voiceCancel"
                icon: "delete"
                label: "Hủy"
                tint: "#94A3B8"
                enabled: !recorder.sending
                onClicked: recorder.cancelAndClose()
            }
            VoiceCircleButton {
                objectName: "voicePause"
                icon: recorder.paused ? "play_arrow" : "pause"
                label: recorder.paused ? "Tiếp tục" : "Tạm dừng"
                tint: panel.amber
                enabled: !recorder.busy
                onClicked: recorder.togglePause()
            }
            VoiceCircleButton {
                objectName: "voiceStop"
                icon: "stop"
                label: "Dừng"
                tint: panel.recordingRed
                enabled: !recorder.busy
                onClicked: recorder.stopAndReview()
            }
            VoiceCircleButton {
                objectName: "voiceSendNow"
                icon: "send"
                label: "Gửi ngay"
                filled: true
                enabled: !recorder.busy
                onClicked: recorder.sendNow()
            }
        }
        RowLayout {
            objectName: "voiceReviewActions"
            visible: !recorder.permissionDenied && recorder.reviewing
            Layout.fillWidth: true
            spacing: 12
            Button {
                objectName: "voiceRerecord"
                flat: true
                enabled: !recorder.busy
                icon.source: "qrc:/qt/qml/Tessaly/Widgets/icons/refresh.svg"
                icon.color: Theme.textSecondary
                palette.buttonText: Theme.textSecondary
                text: "Ghi lại"
                onClicked: recorder.beginRecording()
            }
            Item { Layout.fillWidth: true }
            BusyIndicator {
                objectName: "voiceSendingProgress"
                visible: recorder.sending
                running: visible
                Layout.preferredWidth: 20
                Layout.preferredHeight: 20
            }
            VeskaButton {
                objectName: "voiceSend"
                implicitHeight: 44
                text: recorder.sending ? "Đang gửi..." : recorder.sendError !== "" ? "Gửi lại" : "Gửi tin nhắn thoại"
                iconName: recorder.sending ? "" : "send"
                pressedAction: recorder.busy ? null : (() => recorder.sendNow())
            }
        }
        ColumnLayout {
            visible: panel.showPickFileButton
            Layout.fillWidth: true
            spacing: 4
            Rectangle { Layout.fillWidth: true; height: 1; color: Theme.border }
            Button {
                objectName: "voicePickFile"
                Layout.alignment: Qt.AlignHCenter
                flat: true
                enabled: !recorder.busy
                icon.source: "qrc:/qt/qml/Tessaly/Widgets/icons/folder_open.svg"
                icon.color: Theme.primary
                palette.buttonText: Theme.accentText
                text: "Chọn tệp âm thanh có sẵn từ máy"
                onClicked: recorder.pickFile()
            }
        }
    }
}
