import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Chat

// The Markdown formats; a tile closes the sheet, then formats the composer.
ChatBottomSheet {
    id: sheet
    objectName: "chatFormattingSheet"

    required property ChatComposerController controller

    title: "Định dạng văn bản"
    subtitle: "Bôi đen đoạn chữ rồi chọn kiểu định dạng mong muốn"
    height: Math.min(parent ? parent.height : 400, tiles.implicitHeight + 120)

    Flow {
        id: tiles
        anchors.fill: parent
        spacing: 8
        Repeater {
            model: [
                { key: "bold", glyph: "𝐁", label: "In đậm", example: "**văn bản**", prefix: "**", suffix: "**" },
                { key: "italic", glyph: "𝐼", label: "In nghiêng", example: "*văn bản*", prefix: "*", suffix: "*" },
                { key: "strike", glyph: "S̶", label: "Gạch ngang", example: "~~văn bản~~", prefix: "~~", suffix: "~~" },
                { key: "code", glyph: "</>", label: "Mã lệnh", example: "`code`", prefix: "`", suffix: "`" },
                { key: "codeBlock", glyph: "{ }", label: "Khối mã", example: "```khối code```",
                  prefix: "```\n", suffix: "\n```" },
                { key: "quote", glyph: "❝", label: "Trích dẫn", example: "> trích dẫn", line: "> " },
                { key: "list", glyph: "•", label: "Danh sách", example: "- mục danh sách", line: "- " },
                { key: "link", glyph: "🔗", label: "Liên kết", example: "[nhãn](https://...)",
                  prefix: "[", suffix: "](https://)" }
            ]
            delegate: ItemDelegate {
                required property var modelData
                objectName: "chatFormat_" + modelData.key
                width: 104
                contentItem: ColumnLayout {
                    spacing: 2
                    Label { text: modelData.glyph; textFormat: Text.PlainText; font.pixelSize: 18; Layout.alignment: Qt.AlignHCenter }
                    Label { text: modelData.label; textFormat: Text.PlainText; font.pixelSize: 12; Layout.alignment: Qt.AlignHCenter }
                    Label {
                        text: modelData.example
                        textFormat: Text.PlainText
                        font.family: "monospace"
                        font.pixelSize: 10
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        Layout.maximumWidth: 96
                        Layout.alignment: Qt.AlignHCenter
                        color: Theme.textSecondary
                    }
                }
                onClicked: {
                    sheet.close()
                    if (modelData.line !== undefined)
                        sheet.controller.applyLinePrefix(modelData.line)
                    else
                        sheet.controller.applyMarkdownFormatting(modelData.prefix, modelData.suffix)
                }
            }
        }
    }
}
