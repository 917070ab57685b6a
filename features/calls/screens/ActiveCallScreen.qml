import QtQuick
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Calls

// The page of a connected call: the pictures or the peer's avatar, the call
// time and the controls, which hide on a video call until the page is
// tapped. Back and chat leave the page while the call goes on.
CallPage {
    id: screen
    objectName: "activeCallScreen"

    property string peerName
    property string peerAvatarUrl
    property bool isVideo: false

    readonly property ActiveCallController controller: controller

    ActiveCallController {
        id: controller
        isVideo: screen.isVideo
        languageCode: L10n.languageCode
        onCloseRequested: screen.closePage()
        onScreenShareFailed: text => SnackBar.show(screen, text, 4000)
    }

    // Taps on the page, not on its controls, show or hide a video call's controls.
    MouseArea {
        objectName: "activeCallTapArea"
        anchors.fill: parent
        enabled: screen.isVideo
        onClicked: controller.toggleControls()
    }

    Loader {
        anchors.fill: parent
        active: screen.isVideo
        sourceComponent: ActiveCallVideoViews {
            controller: screen.controller
        }
    }
    VoiceCallBackground {
        anchors.fill: parent
        visible: !screen.isVideo
        peerName: screen.peerName
        peerAvatarUrl: screen.peerAvatarUrl
        // The remote stream's view, all but invisible.
        VideoSurface {
            id: voiceRemote
            width: 1
            height: 1
            opacity: 0.01
            visible: !screen.isVideo
            Component.onCompleted: if (!screen.isVideo && controller.remoteRenderer)
                                       controller.remoteRenderer.videoSink = voiceRemote.videoSink
        }
    }

    ActiveCallTopBar {
        id: topBar
        objectName: "activeCallTopBar"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        callTime: controller.callTime
        peerName: screen.peerName
        isVideo: screen.isVideo
        opacity: controller.controlsShown ? 1 : 0
        // Hidden, its buttons leave the tap to the page, which shows them again.
        enabled: controller.controlsShown
        Behavior on opacity { NumberAnimation { duration: 200 } }
        onBackRequested: screen.closePage()
        onOptionsRequested: {
            options.callTime = controller.callTime
            options.open()
        }
    }
    ActiveCallControls {
        objectName: "activeCallControls"
        anchors.left: parent.left
        anchors.right: parent.right
        y: parent.height - height + (controller.controlsShown ? 0 : 200)
        enabled: controller.controlsShown
        Behavior on y { NumberAnimation { duration: 200 } }
        controller: screen.controller
        onChatRequested: screen.closePage()
    }
    // Shown with the controls hidden too: the picture may stand still meanwhile.
    Rectangle {
        objectName: "activeCallReconnecting"
        visible: controller.connectionLabel !== ""
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: topBar.bottom
        width: reconnectingText.implicitWidth + 32
        height: reconnectingText.implicitHeight + 16
        radius: height / 2
        color: Qt.rgba(0, 0, 0, 0.6)
        Text {
            id: reconnectingText
            objectName: "activeCallReconnectingText"
            anchors.centerIn: parent
            text: controller.connectionLabel
            textFormat: Text.PlainText
            color: "white"
            font.pixelSize: 14
        }
    }
    CallOptionsSheet {
        id: options
        objectName: "callOptionsSheet"
        peerName: screen.peerName
    }
}
