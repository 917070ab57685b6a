import QtQuick
import QtQuick.Controls
import Tessaly.App
import Tessaly.Chat

// The forward screen over the whole window, for the views that are
// themselves shown over it. Its back button and its end close it.
Popup {
    id: popup
    objectName: "forwardMessagePopup"

    function forward(sourceRoomId, messageId) {
        stack.clear(StackView.Immediate)
        stack.push(base, {}, StackView.Immediate)
        stack.push(screen, {sourceRoomId: sourceRoomId, messageId: messageId}, StackView.Immediate)
        open()
    }

    parent: Overlay.overlay
    x: 0
    y: 0
    width: parent ? parent.width : 0
    height: parent ? parent.height : 0
    padding: 0
    modal: true
    closePolicy: Popup.CloseOnEscape
    background: Rectangle { color: Theme.background }

    contentItem: StackView {
        id: stack
        // Back from the screen leaves only the base: the forward is over.
        onDepthChanged: if (depth < 2 && popup.opened) popup.close()
    }
    Component {
        id: base
        Item {}
    }
    Component {
        id: screen
        ForwardMessageScreen {
            hosted: true
            onCloseRequested: popup.close()
        }
    }
}
