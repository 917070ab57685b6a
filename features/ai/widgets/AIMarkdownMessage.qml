import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Ai

// One AI answer: fenced code, headings, bold and inline code, the rest as
// written; every piece is drawn as plain text, so nothing in it is fetched
// or opened. While it streams, a static caret follows the text.
Column {
    id: root

    property string content
    property bool isStreaming: false

    spacing: 0
    // The blocks take the message's width, so its natural width is nothing;
    // a layout leaves an item of no natural width at none, and an answer that
    // came before the first layout stayed hidden.
    Layout.minimumWidth: 1

    Row {
        objectName: "aiMarkdownThinking"
        visible: root.content.length === 0 && root.isStreaming
        spacing: 8
        BusyIndicator {
            width: 14
            height: 14
            padding: 0
            running: parent.visible
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: "Đang suy nghĩ..."
            font.family: Theme.fontFamily
            font.italic: true
            font.pixelSize: 12
            color: Theme.textSecondary
        }
    }

    AiMarkdownBlockModel {
        id: blocks
        content: root.content
        textColor: Theme.textPrimary
        accent: Theme.primary
        family: Theme.fontFamily
    }

    Repeater {
        objectName: "aiMarkdownBlocks"
        model: blocks
        delegate: Item {
            id: block
            objectName: "aiMarkdownBlock"
            // "code", "text" or "blank": the last takes no room.
            required property string kind
            required property var richText
            required property string code
            required property string label
            width: root.width
            height: shown.item ? shown.item.implicitHeight : 0

            Loader {
                id: shown
                width: parent.width
                sourceComponent: block.kind === "code" ? codeBlock : (block.kind === "text" ? textBlock : null)
            }
            Component {
                id: codeBlock
                AIMarkdownCodeBlock { code: block.code; label: block.label }
            }
            Component {
                id: textBlock
                Item {
                    objectName: "aiMarkdownText"
                    readonly property string plainText: body.content.plainText
                    implicitHeight: body.implicitHeight + 4
                    RichTextView {
                        id: body
                        y: 2
                        width: parent.width
                        content: block.richText
                        selectable: true
                    }
                }
            }
        }
    }

    Item {
        // The caret's 6 px above it.
        visible: root.isStreaming && root.content.length > 0
        width: 8
        height: 20
        Rectangle {
            objectName: "aiMarkdownCaret"
            y: 6
            width: 8
            height: 14
            radius: 2
            color: Theme.primary
        }
    }
}
