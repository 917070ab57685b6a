import QtQuick
import QtQuick.Controls
import Tessaly.App
import Tessaly.Widgets

// The seven reactions in a floating pill, placed near the point pressed; a
// tap beside it closes it without a change.
Popup {
    id: bar

    property var entries: []
    // (point, window width, window height) → the pill's top left corner.
    property var placement

    signal chosen(int index)

    function openAt(windowPoint) {
        const corner = placement(windowPoint, parent.width, parent.height)
        x = corner.x
        y = corner.y
        open()
    }

    objectName: "postReactionBar"
    parent: Overlay.overlay
    modal: false
    dim: false
    focus: true
    padding: 6
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    background: Item {
        SoftShadow { anchors.fill: parent; radius: 32; color: Qt.rgba(0, 0, 0, 0.25); blur: 16; offsetY: 4 }
        Rectangle { anchors.fill: parent; radius: 32; color: Theme.surface }
    }
    contentItem: Row {
        spacing: 2
        Repeater {
            model: bar.entries
            Item {
                required property var modelData
                required property int index
                objectName: "reactionChoice_" + index
                width: 38
                height: 38
                VeskaIcon {
                    visible: parent.modelData.heart
                    anchors.centerIn: parent
                    width: 28
                    height: 28
                    name: "favorite"
                    color: "#EF4444"
                }
                Text {
                    visible: !parent.modelData.heart
                    anchors.centerIn: parent
                    text: parent.modelData.emoji
                    textFormat: Text.PlainText
                    font.family: Theme.emojiFontFamily
                    font.pixelSize: 26
                }
                TapHandler {
                    onTapped: {
                        bar.close()
                        bar.chosen(parent.index)
                    }
                }
            }
        }
    }
}
