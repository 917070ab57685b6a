import QtQuick
import QtQuick.Layouts
import Tessaly.App

// The emoji of a verification as tiles, glyph over name, wrapped and
// centred; a waiting text until the library has made them.
Rectangle {
    id: panel

    // Maps with symbol and name.
    property var emoji: []

    implicitHeight: (emoji.length > 0 ? tiles.implicitHeight : waiting.implicitHeight) + 32
    radius: 16
    color: Qt.alpha(Theme.primary, 0.05)
    border.color: Theme.border

    Text {
        id: waiting
        objectName: "emojiGenerating"
        visible: panel.emoji.length === 0
        anchors.centerIn: parent
        text: "Đang tạo mã Emoji..."
        color: Theme.textSecondary
        font.family: Theme.fontFamily
        font.pixelSize: 14
    }

    FontMetrics {
        id: nameMetrics
        font.family: Theme.fontFamily
        font.pixelSize: 11
        font.bold: true
    }

    Flow {
        id: tiles
        visible: panel.emoji.length > 0
        // Wide enough for the longest name: a cut name cannot be compared.
        readonly property int tileWidth: Math.max(76, 8 + Math.ceil(Math.max(0, ...panel.emoji.map(
            each => nameMetrics.advanceWidth(each.name)))))
        readonly property int columns: Math.max(1, Math.floor((panel.width - 32 + spacing) / (tileWidth + spacing)))
        width: Math.max(0, Math.min(panel.emoji.length, columns) * (tileWidth + spacing) - spacing)
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.verticalCenter: parent.verticalCenter
        spacing: 10

        Repeater {
            model: panel.emoji
            Rectangle {
                required property var modelData
                width: tiles.tileWidth
                height: 78
                radius: 12
                color: Theme.surface
                border.color: Theme.border
                Column {
                    anchors.centerIn: parent
                    spacing: 4
                    Text {
                        objectName: "emojiSymbol"
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: modelData.symbol
                        textFormat: Text.PlainText
                        font.pixelSize: 34
                    }
                    Text {
                        objectName: "emojiName"
                        width: tiles.tileWidth - 8
                        horizontalAlignment: Text.AlignHCenter
                        elide: Text.ElideRight
                        text: modelData.name
                        textFormat: Text.PlainText
                        color: Theme.textPrimary
                        font: nameMetrics.font
                    }
                }
            }
        }
    }
}
