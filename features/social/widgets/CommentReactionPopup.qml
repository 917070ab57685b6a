import QtQuick
import QtQuick.Controls
import Tessaly.App
import Tessaly.Widgets

// The floating bar of the seven reactions near the pointer; a tap outside it closes it.
Popup {
    id: popup

    required property var actions
    property string commentId

    function openAt(commentId, scenePosition) {
        popup.commentId = commentId
        const place = actions.popupPosition(scenePosition.x, scenePosition.y, parent.width, parent.height)
        bar.x = place.x
        bar.y = place.y
        open()
    }

    objectName: "commentReactionPopup"
    parent: Overlay.overlay
    x: 0
    y: 0
    width: parent ? parent.width : 0
    height: parent ? parent.height : 0
    padding: 0
    modal: false
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    background: Item {}

    contentItem: Item {
        TapHandler { onTapped: popup.close() }
        Rectangle {
            id: bar
            objectName: "commentReactionBar"
            width: choices.implicitWidth + 12
            height: choices.implicitHeight + 8
            radius: height / 2
            color: Theme.surface
            border.color: Theme.border
            SoftShadow { anchors.fill: parent; radius: parent.radius; z: -1 }
            CommentReactionBar {
                id: choices
                anchors.centerIn: parent
                reactions: popup.actions.reactions
                emojiSize: 26
                heartSize: 28
                tips: true
                onPicked: index => {
                    popup.close()
                    popup.actions.react(popup.commentId, index)
                }
            }
        }
    }
}
