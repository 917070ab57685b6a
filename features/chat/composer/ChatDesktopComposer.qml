import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Chat

// The wide composer: a toolbar with every composing tool, then the field
// with the emoji button and the send (or quick like) button.
ColumnLayout {
    id: composer
    objectName: "chatDesktopComposer"

    required property ChatComposerController controller
    required property Item footer
    readonly property alias field: field

    spacing: 4

    RowLayout {
        Layout.fillWidth: true
        Layout.leftMargin: 8
        Layout.rightMargin: 8
        spacing: 2

        Repeater {
            model: [
                { key: "emoji", glyph: "🙂", tip: "Nhãn dán & Cảm xúc (Sticker / Emoji)" },
                { key: "images", glyph: "🖼", tip: "Gửi hình ảnh" },
                { key: "file", glyph: "📎", tip: "Đính kèm tài liệu / tệp" },
                { key: "contact", glyph: "📇", tip: "Gửi danh thiếp liên hệ" },
                { key: "capture", glyph: "✂", tip: "Chụp ảnh màn hình" },
                { key: "format", glyph: "𝐁", tip: "Định dạng văn bản (Đậm, Nghiêng, Gạch, Mã, Trích dẫn...)" },
                { key: "smartReplies", glyph: "💡", tip: "Gợi ý trả lời thông minh (Veska AI)" },
                { key: "quickMessages", glyph: "⚡", tip: "Tin nhắn mẫu nhanh" },
                { key: "ai", glyph: "✨", tip: "Trợ lý Veska AI", tint: "#7C3AED" },
                { key: "voice", glyph: "🎤", tip: "Tin nhắn thoại" },
                { key: "more", glyph: "⊕", tip: "Thêm tiện ích" }
            ]
            delegate: ChatToolbarButton {
                required property var modelData
                objectName: "chatToolbar_" + modelData.key
                glyph: modelData.glyph
                tip: modelData.tip
                tint: modelData.tint ?? (Theme.isDark ? "#94A3B8" : "#64748B")
                onClicked: composer.footer.runTool(modelData.key)
            }
        }
        Item { Layout.fillWidth: true }
        Label {
            objectName: "chatComposerKeyHint"
            text: "Enter gửi • Shift+Enter xuống dòng"
            color: Theme.textTertiary
            font.pixelSize: 11
        }
    }

    RowLayout {
        Layout.fillWidth: true
        Layout.leftMargin: 8
        Layout.rightMargin: 8
        Layout.bottomMargin: 8
        spacing: 4

        ChatComposerField {
            id: field
            Layout.fillWidth: true
            controller: composer.controller
            maxLines: 6
            pasteFilter: composer.footer.pasteFilter
            placeholderText: composer.controller.wideHint
        }
        ChatToolbarButton {
            objectName: "chatEmojiButton"
            glyph: "😊"
            tip: "Biểu tượng cảm xúc"
            onClicked: composer.footer.runTool("emoji")
        }
        ChatSendButton {
            visible: composer.controller.hasContent
            controller: composer.controller
            tip: "Gửi tin nhắn (Enter)"
        }
        ChatToolbarButton {
            objectName: "chatQuickLikeButton"
            visible: !composer.controller.hasContent
            glyph: "👍"
            tip: "Thả like nhanh (👍)"
            onClicked: composer.controller.sendQuickLike()
        }
    }
}
