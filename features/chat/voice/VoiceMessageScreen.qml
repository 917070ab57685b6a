import QtQuick
import Tessaly.App
import Tessaly.Chat

// A page of its own for recording a voice message to one room; it leaves
// once the message was sent or the recording discarded.
Rectangle {
    id: screen
    objectName: "voiceMessageScreen"

    property string roomId

    color: Qt.rgba(0, 0, 0, 0.54)

    Rectangle {
        objectName: "voiceMessageCard"
        anchors.centerIn: parent
        width: Math.min(480, screen.width - 32)
        height: panel.implicitHeight
        radius: 28
        color: Theme.surface
        clip: true
        VoiceRecorderPanel {
            id: panel
            anchors.fill: parent
            roomId: screen.roomId
            onCloseRequested: {
                if (AppRouter.canPop())
                    AppRouter.pop()
            }
        }
    }
}
