import QtQuick
import QtQuick.Layouts
import Tessaly.Calls

// The two rows of call controls over a band darkening to the bottom: the
// small row (camera switch and screen share for video, speaker), then the
// large row (microphone, camera for video, hang-up, speaker, chat for video).
Rectangle {
    id: controls

    required property ActiveCallController controller
    readonly property bool video: controller.isVideo

    signal chatRequested()

    implicitHeight: rows.implicitHeight + 64
    gradient: Gradient {
        GradientStop { position: 0; color: "transparent" }
        GradientStop { position: 1; color: Qt.rgba(0, 0, 0, 0.8) }
    }

    ColumnLayout {
        id: rows
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 32
        spacing: 24

        RowLayout {
            Layout.alignment: Qt.AlignHCenter
            spacing: 28
            CallControlButton {
                objectName: "smallSwitchCamera"
                visible: controls.video
                small: true
                iconName: "switch_camera"
                label: "Đổi cam"
                onActivated: controls.controller.switchCamera()
            }
            CallControlButton {
                objectName: "smallScreenShare"
                visible: controls.video
                small: true
                active: controls.controller.screenSharing
                iconName: active ? "stop_screen_share" : "screen_share"
                label: active ? "Dừng" : "Chia sẻ"
                onActivated: controls.controller.toggleScreenShare()
            }
            CallControlButton {
                objectName: "smallSpeaker"
                small: true
                active: controls.controller.speakerOn
                iconName: active ? "volume_up" : "headphones"
                label: active ? "Loa ngoài" : "Tai nghe"
                onActivated: controls.controller.toggleSpeaker()
            }
        }
        RowLayout {
            Layout.alignment: Qt.AlignHCenter
            spacing: 20
            CallControlButton {
                objectName: "controlMicrophone"
                active: controls.controller.muted
                iconName: active ? "mic_off" : "mic"
                label: active ? "Bật mic" : "Tắt mic"
                onActivated: controls.controller.toggleMute()
            }
            CallControlButton {
                objectName: "controlCamera"
                visible: controls.video
                active: !controls.controller.cameraOn
                iconName: active ? "videocam_off" : "videocam"
                label: active ? "Bật cam" : "Tắt cam"
                onActivated: controls.controller.toggleVideo()
            }
            CallRoundButton {
                objectName: "controlHangUp"
                Layout.alignment: Qt.AlignTop
                Layout.topMargin: -8
                iconName: "call_end"
                onActivated: controls.controller.hangUp()
            }
            CallControlButton {
                objectName: "controlSpeaker"
                active: controls.controller.speakerOn
                iconName: active ? "volume_up" : "volume_down"
                label: active ? "Loa" : "Tai nghe"
                onActivated: controls.controller.toggleSpeaker()
            }
            CallControlButton {
                objectName: "controlChat"
                visible: controls.video
                iconName: "chat_bubble"
                label: "Chat"
                onActivated: controls.chatRequested()
            }
        }
    }
}
