import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Ai

// The default tone and length chips; the choice goes back through the signals.
ColumnLayout {
    id: section

    property string tone
    property string length
    signal toneChosen(string name)
    signal lengthChosen(string name)

    readonly property var tones: [["auto", "Tự nhiên"], ["friendly", "Thân thiện"], ["professional", "Chuyên nghiệp"],
                                  ["formal", "Trang trọng"], ["casual", "Thoải mái"]]
    readonly property var lengths: [["auto", "Tự động"], ["short", "Ngắn gọn"], ["medium", "Vừa phải"],
                                    ["detailed", "Chi tiết"]]
    spacing: 6

    Text {
        text: "Giọng điệu mặc định"
        textFormat: Text.PlainText
        color: Theme.textPrimary
        font.family: Theme.fontFamily
    }
    Flow {
        Layout.fillWidth: true
        spacing: 6
        Repeater {
            model: section.tones
            AIChoiceChip {
                required property var modelData
                objectName: "ai-tone-" + modelData[0]
                text: modelData[1]
                selected: section.tone === modelData[0]
                onPicked: section.toneChosen(modelData[0])
            }
        }
    }
    Text {
        text: "Độ dài trả lời mặc định"
        textFormat: Text.PlainText
        color: Theme.textPrimary
        font.family: Theme.fontFamily
    }
    Flow {
        Layout.fillWidth: true
        spacing: 6
        Repeater {
            model: section.lengths
            AIChoiceChip {
                required property var modelData
                objectName: "ai-length-" + modelData[0]
                text: modelData[1]
                selected: section.length === modelData[0]
                onPicked: section.lengthChosen(modelData[0])
            }
        }
    }
    Text {
        Layout.fillWidth: true
        wrapMode: Text.Wrap
        text: "Áp dụng cho mọi chức năng AI văn bản (Trợ lý, Soạn thảo, công cụ trong chat) khi bạn không yêu cầu cụ thể khác."
        textFormat: Text.PlainText
        color: Theme.textSecondary
        font.family: Theme.fontFamily
        font.pixelSize: 12
    }
}
