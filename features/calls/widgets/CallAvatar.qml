import QtQuick
import Tessaly.App
import Tessaly.Widgets

// The other party's avatar of 132 points in a ring of 140: while `ringing`
// the ring pulses, while `breathing` the whole grows and shrinks between
// 100 % and 115 %; otherwise it is a steady green ring.
Item {
    id: avatar

    property string avatarUrl
    property string name
    property bool ringing: false
    property bool breathing: false
    // The animated value: 0.8 … 1.2 for the ring, 1.0 … 1.15 for breathing.
    property real pulse: breathing ? 1.0 : 0.8

    readonly property color ringColor: "#22C55E"

    implicitWidth: 140
    implicitHeight: 140
    scale: breathing ? pulse : 1

    SequentialAnimation on pulse {
        id: animation
        running: avatar.ringing || avatar.breathing
        loops: Animation.Infinite
        NumberAnimation {
            to: avatar.breathing ? 1.15 : 1.2
            duration: 2000
            easing.type: Easing.InOutQuad
        }
        NumberAnimation {
            to: avatar.breathing ? 1.0 : 0.8
            duration: 2000
            easing.type: Easing.InOutQuad
        }
        onRunningChanged: if (!running) avatar.pulse = avatar.breathing ? 1.0 : 0.8
    }

    Rectangle {
        objectName: "callAvatarGlow"
        anchors.centerIn: parent
        width: 140 + (avatar.ringing ? (avatar.pulse - 0.8) * 40 : avatar.breathing ? 12 : 0)
        height: width
        radius: width / 2
        color: Qt.alpha(avatar.ringColor, avatar.ringing ? 0.18 : avatar.breathing ? 0.15 : 0)
    }
    Rectangle {
        objectName: "callAvatarRing"
        anchors.centerIn: parent
        width: 140
        height: 140
        radius: 70
        color: "transparent"
        border.width: 3
        border.color: avatar.breathing ? Qt.alpha(avatar.ringColor, 0.5) : avatar.ringColor
        opacity: avatar.ringing ? Math.max(0, Math.min(1, avatar.pulse - 0.3)) : 1
    }
    VeskaAvatar {
        objectName: "callAvatarPicture"
        anchors.centerIn: parent
        size: 132
        avatarUrl: avatar.avatarUrl
        name: avatar.name
        placeholder: Component {
            Rectangle {
                radius: width / 2
                color: Theme.primary
                Text {
                    anchors.centerIn: parent
                    text: avatar.name !== "" ? avatar.name.charAt(0).toUpperCase() : "?"
                    textFormat: Text.PlainText
                    color: "white"
                    font.pixelSize: 52
                    font.bold: true
                }
            }
        }
    }
}
