import QtQuick
import QtQuick.Controls
import Tessaly.App
import Tessaly.Widgets

// The seven reactions in a row; the current one sits on a light disc.
Row {
    id: bar

    required property var reactions
    property int current: -1
    property real emojiSize: 24
    property real heartSize: 26
    property bool tips: false

    signal picked(int index)

    Repeater {
        model: bar.reactions
        delegate: AbstractButton {
            id: choice
            required property var modelData
            required property int index
            objectName: "reactionChoice_" + index
            implicitWidth: Math.max(bar.heartSize, bar.emojiSize) + 14
            implicitHeight: implicitWidth
            onClicked: bar.picked(index)
            background: Rectangle {
                radius: width / 2
                color: choice.index === bar.current
                       ? Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, 0.16) : "transparent"
            }
            contentItem: CommentReactionSymbol {
                emoji: choice.modelData.emoji
                heart: choice.modelData.heart
                size: choice.modelData.heart ? bar.heartSize : bar.emojiSize
            }
            PlainToolTip {
                text: choice.modelData.label
                visible: bar.tips && choice.hovered
            }
        }
    }
}
