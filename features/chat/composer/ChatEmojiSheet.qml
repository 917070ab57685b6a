import QtQuick
import QtQuick.Controls
import Tessaly.App
import Tessaly.Chat

// The emoji grid; a pick goes into the composer and the sheet stays open.
ChatBottomSheet {
    id: sheet
    objectName: "chatEmojiSheet"

    required property ChatComposerController controller

    title: "Biểu tượng cảm xúc (Emoji)"
    height: 320

    GridView {
        id: grid
        anchors.fill: parent
        clip: true
        cellWidth: width / 8
        cellHeight: cellWidth
        model: sheet.controller.emojiList
        delegate: ItemDelegate {
            required property string modelData
            required property int index
            objectName: "chatEmoji_" + index
            width: grid.cellWidth
            height: grid.cellHeight
            contentItem: Text {
                readonly property bool heart: modelData.indexOf("\u2764") >= 0
                text: heart ? "♥" : modelData
                textFormat: Text.PlainText
                color: heart ? "#E53935" : Theme.textPrimary
                font.pixelSize: 24
                font.family: Theme.emojiFontFamily
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
            onClicked: sheet.controller.insertEmoji(modelData)
        }
    }
}
