import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Chat

// The narrow composer: emoji, the field, and buttons that change at the
// empty and non-empty edge of the text.
RowLayout {
    id: composer
    objectName: "chatMobileComposer"

    required property ChatComposerController controller
    required property Item footer
    readonly property alias field: field

    spacing: 4

    ChatToolbarButton {
        objectName: "chatEmojiButton"
        Layout.leftMargin: 4
        glyph: "😊"
        tip: "Biểu tượng cảm xúc (Emoji)"
        onClicked: composer.footer.runTool("emoji")
    }
    ChatComposerField {
        id: field
        Layout.fillWidth: true
        controller: composer.controller
        maxLines: 5
        pasteFilter: composer.footer.pasteFilter
        placeholderText: "Nhập @, tin nhắn..."
    }
    Repeater {
        model: composer.controller.hasContent ? [] : [
            { key: "images", glyph: "🖼", tip: "Gửi nhiều hình ảnh" },
            { key: "voice", glyph: "🎤", tip: "Tin nhắn thoại" },
            { key: "more", glyph: "⊕", tip: "Thêm tài liệu, tệp & tiện ích" }
        ]
        delegate: ChatToolbarButton {
            required property var modelData
            objectName: "chatToolbar_" + modelData.key
            glyph: modelData.glyph
            tip: modelData.tip
            onClicked: composer.footer.runTool(modelData.key)
        }
    }
    ChatToolbarButton {
        objectName: "chatToolbar_ai"
        visible: composer.controller.hasContent
        glyph: "✨"
        tip: "Trợ lý Veska AI"
        tint: "#7C3AED"
        onClicked: composer.footer.runTool("ai")
    }
    ChatSendButton {
        Layout.rightMargin: 4
        visible: composer.controller.hasContent
        controller: composer.controller
        tip: "Gửi tin nhắn"
    }
}
