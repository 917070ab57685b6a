import QtQuick
import QtQuick.Controls
import Tessaly.App
import Tessaly.Widgets

// The layout of a video call with no call behind it: sample pictures that
// ship with the app, a fixed time, and controls that flip only themselves.
Rectangle {
    id: screen
    objectName: "callScreen"

    property bool isVideo: true
    property string peerName

    property bool muted: false
    property bool speakerOn: true
    property bool isCameraOff: false
    readonly property bool videoEnabled: !isCameraOff

    component CallControl: Rectangle {
        id: control
        property string iconName
        property bool active: false
        property color fill: "transparent"
        signal activated()
        width: 60
        height: 60
        radius: 30
        color: fill.a > 0 ? fill : active ? "white" : Qt.rgba(1, 1, 1, 0.24)
        VeskaIcon {
            anchors.centerIn: parent
            width: 28
            height: 28
            name: control.iconName
            color: control.fill.a > 0 ? "white" : control.active ? "black" : "white"
        }
        TapHandler { onTapped: control.activated() }
    }

    color: "black"

    Image {
        id: backdrop
        anchors.fill: parent
        source: "qrc:/qt/qml/Tessaly/Calls/assets/sample_background.jpg"
        fillMode: Image.PreserveAspectCrop
        visible: false
    }
    // Blurred by drawing it small and stretching it back.
    ShaderEffectSource {
        anchors.fill: parent
        sourceItem: backdrop
        textureSize: Qt.size(Math.max(1, backdrop.width / 10), Math.max(1, backdrop.height / 10))
        smooth: true
    }
    Rectangle {
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.3)
    }

    Item {
        id: topRow
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 16
        height: 72
        ToolButton {
            objectName: "callScreenCollapse"
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            Accessible.name: "Thu nhỏ"
            onClicked: AppRouter.pop()
            contentItem: VeskaIcon { name: "keyboard_arrow_down"; color: "white"; implicitWidth: 32; implicitHeight: 32 }
            background: Item {}
        }
        Column {
            anchors.centerIn: parent
            spacing: 4
            Text {
                objectName: "callScreenName"
                anchors.horizontalCenter: parent.horizontalCenter
                text: screen.peerName
                textFormat: Text.PlainText
                color: "white"
                font.pixelSize: 24
                font.bold: true
            }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: "00:45"
                color: Qt.rgba(1, 1, 1, 0.8)
                font.pixelSize: 15
            }
        }
        ToolButton {
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            Accessible.name: "Thêm người"
            contentItem: VeskaIcon { name: "person_add"; color: "white"; implicitWidth: 26; implicitHeight: 26 }
            background: Item {}
        }
    }

    Rectangle {
        anchors.centerIn: parent
        width: 150
        height: 150
        radius: 75
        color: "transparent"
        border.width: 4
        border.color: Qt.rgba(1, 1, 1, 0.5)
        ClippedImage {
            objectName: "callScreenAvatar"
            anchors.fill: parent
            anchors.margins: 4
            source: ":/qt/qml/Tessaly/Calls/assets/sample_avatar.jpg"
            radius: width / 2
        }
    }

    Rectangle {
        objectName: "callScreenSelfView"
        visible: screen.videoEnabled
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 160
        width: 100
        height: 150
        radius: 12
        color: "black"
        border.width: 2
        border.color: "white"
        ClippedImage {
            anchors.fill: parent
            anchors.margins: 2
            source: ":/qt/qml/Tessaly/Calls/assets/sample_self_view.jpg"
            radius: 10
        }
    }

    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 120
        radius: 32
        color: Qt.alpha(Theme.background, 0.8)
        Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 32; color: parent.color }
        Row {
            anchors.centerIn: parent
            spacing: 24
            CallControl {
                objectName: "callScreenSpeaker"
                iconName: screen.speakerOn ? "volume_up" : "volume_off"
                active: screen.speakerOn
                onActivated: screen.speakerOn = !screen.speakerOn
            }
            CallControl {
                objectName: "callScreenCamera"
                iconName: screen.videoEnabled ? "videocam" : "videocam_off"
                active: screen.videoEnabled
                onActivated: screen.isCameraOff = !screen.isCameraOff
            }
            CallControl {
                objectName: "callScreenMicrophone"
                iconName: screen.muted ? "mic_off" : "mic"
                active: !screen.muted
                onActivated: screen.muted = !screen.muted
            }
            CallControl {
                objectName: "callScreenEnd"
                iconName: "call_end"
                fill: "#EF4444"
                onActivated: AppRouter.pop()
            }
        }
    }
}
