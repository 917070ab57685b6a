import QtQuick
import Tessaly.App
import Tessaly.Widgets

// A voice call's page: the peer's avatar and name on a gradient from the
// theme's primary colour down to the call background.
Rectangle {
    id: background

    property string peerName
    property string peerAvatarUrl

    gradient: Gradient {
        GradientStop { position: 0; color: Qt.alpha(Theme.primary, 0.8) }
        GradientStop { position: 1; color: "#0B1220" }
    }

    Column {
        anchors.centerIn: parent
        spacing: 20
        VeskaAvatar {
            objectName: "voiceCallAvatar"
            anchors.horizontalCenter: parent.horizontalCenter
            size: 140
            avatarUrl: background.peerAvatarUrl
            name: background.peerName
            placeholder: Component {
                Rectangle {
                    radius: 70
                    color: Qt.rgba(1, 1, 1, 0.2)
                    Text {
                        anchors.centerIn: parent
                        text: background.peerName !== "" ? background.peerName.charAt(0).toUpperCase() : "?"
                        textFormat: Text.PlainText
                        color: "white"
                        font.pixelSize: 56
                        font.bold: true
                    }
                }
            }
        }
        Text {
            objectName: "voiceCallName"
            anchors.horizontalCenter: parent.horizontalCenter
            text: background.peerName
            textFormat: Text.PlainText
            color: "white"
            font.pixelSize: 24
            font.bold: true
        }
    }
}
