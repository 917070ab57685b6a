import QtQuick
import QtQuick.Controls
import Tessaly.App
import Tessaly.Chat
import Tessaly.Widgets

// The round send button; a spinner while a send is in flight.
RoundButton {
    id: button
    objectName: "chatSendButton"

    required property ChatComposerController controller
    required property string tip

    enabled: !controller.isSending
    implicitWidth: 36
    implicitHeight: 36
    // Its own fill: the style's highlight is near white in the light palette.
    background: Rectangle {
        radius: width / 2
        color: button.down ? Qt.darker(Theme.primary, 1.15) : Theme.primary
        opacity: button.enabled ? 1 : 0.6
    }
    contentItem: Item {
        BusyIndicator {
            anchors.centerIn: parent
            width: 18
            height: 18
            running: button.controller.isSending
            visible: running
        }
        Text {
            anchors.centerIn: parent
            visible: !button.controller.isSending
            text: "➤"
            color: Theme.onPrimary
            font.pixelSize: 16
        }
    }
    HoverTip {
        shown: button.hovered
        text: button.tip
    }
    Accessible.name: tip
    onClicked: controller.sendMessage()
}
