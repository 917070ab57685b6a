import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.Widgets
import Tessaly.App
import Tessaly.Chat
import Tessaly.Ai

// The room's AI tools with their sheet, loading and result dialogs. Results
// only ever reach the composer.
Item {
    id: tools
    objectName: "chatAiTools"

    property string roomId: ""
    property bool roomEncrypted: false
    property string composerText: ""
    readonly property alias controller: ai

    signal composerTextRequested(string text)
    // The full AI assistant is to open.
    signal assistantRequested()
    signal summaryProduced(string answer, int messageCount)

    function openToolsSheet() { toolsSheet.open() }
    function summarize() { ai.summarize() }
    function rewrite() { ai.rewrite() }
    function translate() { ai.translate("") }
    function suggestReplies() { ai.suggestReplies() }
    function askInline() { if (ai.checkConfig()) questionDialog.ask() }
    // A message of the room: explained, or translated after the language is picked.
    function explainMessage(body) { ai.explainMessage(body) }
    function translateMessage(body) { ai.translateMessage(body, "") }

    ChatAiToolsController {
        id: ai
        roomId: tools.roomId
        roomEncrypted: tools.roomEncrypted
        composerText: tools.composerText
        consentHost: consentSheets
        onSnackBarRequested: (text) => SnackBar.show(tools, text)
        onComposerTextRequested: (text) => tools.composerTextRequested(text)
        onLanguageRequested: languageDialog.ask("Dịch tin đang soạn sang:", "")
        onMessageLanguageRequested: body => languageDialog.ask("Dịch tin nhắn với AI sang:", body)
        onTranslationReady: (language, original, translation) => translationDialog.show(language, original, translation)
        onConfigurationRequested: configDialog.open()
        onResultReady: (title, text, insertText) => resultDialog.show(title, text, insertText)
        onSuggestionsReady: (suggestions) => suggestionsSheet.show(suggestions)
        onSummaryProduced: (answer, count) => tools.summaryProduced(answer, count)
    }

    MediaAiSheets { id: consentSheets; anchors.fill: parent }

    Popup {
        id: toolsSheet
        objectName: "chatAiToolsSheet"
        function run(action) {
            close()
            action()
        }
        parent: Overlay.overlay
        modal: true
        width: parent ? Math.min(parent.width, 520) : 0
        x: parent ? (parent.width - width) / 2 : 0
        y: parent ? parent.height - implicitHeight : 0
        padding: 16
        background: Rectangle { color: Theme.surface; radius: 16 }
        contentItem: ColumnLayout {
            spacing: 4
            MediaAiSheetHandle { Layout.alignment: Qt.AlignHCenter; Layout.bottomMargin: 8 }
            Text {
                text: "Bộ công cụ Veska AI trong phòng chat"
                font.family: Theme.fontFamily
                font.pixelSize: 16
                font.bold: true
                color: Theme.textPrimary
            }
            Repeater {
                model: [
                    { name: "summary", title: "Tóm tắt cuộc trò chuyện", subtitle: "Rút gọn các nội dung chính và việc cần làm gần đây" },
                    { name: "rewrite", title: "Viết lại / Trau chuốt câu từ", subtitle: "Nâng cấp nội dung đang soạn thảo chuyên nghiệp hơn" },
                    { name: "translate", title: "Dịch tin nhắn đang soạn", subtitle: "Dịch nhanh sang Tiếng Anh hoặc các ngôn ngữ khác" },
                    { name: "replies", title: "Gợi ý câu trả lời thông minh", subtitle: "AI phân tích tin nhắn và đề xuất 3 câu trả lời" },
                    { name: "ask", title: "Hỏi AI nhanh trong phòng chat", subtitle: "Tra cứu thông tin ngay và gửi kết quả vào nhóm" },
                    { name: "assistant", title: "Trò chuyện chuyên sâu với Trợ lý AI", subtitle: "Mở không gian làm việc AI, quản lý nhiều phiên chat & tạo ảnh" }
                ]
                delegate: ItemDelegate {
                    required property var modelData
                    objectName: "ai_tool_" + modelData.name
                    Layout.fillWidth: true
                    onClicked: toolsSheet.run(() => tools.runTool(modelData.name))
                    contentItem: ColumnLayout {
                        spacing: 2
                        Text { text: modelData.title; textFormat: Text.PlainText; font.family: Theme.fontFamily; font.pixelSize: 15; color: Theme.textPrimary }
                        Text {
                            Layout.fillWidth: true
                            text: modelData.subtitle
                            textFormat: Text.PlainText
                            wrapMode: Text.WordWrap
                            font.family: Theme.fontFamily
                            font.pixelSize: 12
                            color: Theme.textSecondary
                        }
                    }
                }
            }
        }
    }

    function runTool(name) {
        switch (name) {
        case "summary": ai.summarize(); break
        case "rewrite": ai.rewrite(); break
        case "translate": ai.translate(""); break
        case "replies": ai.suggestReplies(); break
        case "ask": tools.askInline(); break
        case "assistant": tools.assistantRequested(); break
        }
    }

    Dialog {
        id: configDialog
        objectName: "chatAiConfigDialog"
        parent: Overlay.overlay
        anchors.centerIn: parent
        width: parent ? Math.min(parent.width - 48, 440) : 0
        modal: true
        title: "Cấu hình API Key AI"
        contentItem: ColumnLayout {
            spacing: 8
            Text {
                objectName: "chatAiConfigBody"
                Layout.fillWidth: true
                text: "Để sử dụng các tính năng Trợ lý AI (Tóm tắt, Viết lại, Dịch, Gợi ý, Hỏi đáp), bạn cần nhập API Key trong phần Cấu hình AI."
                wrapMode: Text.WordWrap
                font.family: Theme.fontFamily
                color: Theme.textPrimary
            }
            Text {
                Layout.fillWidth: true
                text: "Hỗ trợ Google Gemini miễn phí, OpenAI, DeepSeek, Claude, v.v."
                wrapMode: Text.WordWrap
                font.family: Theme.fontFamily
                font.pixelSize: 12
                color: Theme.textSecondary
            }
        }
        footer: DialogButtonBox {
            Button {
                objectName: "chatAiConfigLater"
                text: "Để sau"
                flat: true
                onClicked: configDialog.close()
            }
            Button {
                objectName: "chatAiConfigNow"
                text: "Cấu hình AI ngay"
                onClicked: {
                    configDialog.close()
                    AppRouter.push("/ai/config")
                }
            }
        }
    }

    // Only its button closes it; the answer of a cancelled request is dropped.
    Dialog {
        id: loadingDialog
        objectName: "chatAiLoadingDialog"
        parent: Overlay.overlay
        anchors.centerIn: parent
        modal: true
        closePolicy: Popup.NoAutoClose
        visible: ai.loading
        contentItem: RowLayout {
            spacing: 16
            BusyIndicator { running: ai.loading }
            Text {
                objectName: "chatAiLoadingText"
                text: ai.loadingText
                textFormat: Text.PlainText
                font.family: Theme.fontFamily
                color: Theme.textPrimary
            }
        }
        footer: DialogButtonBox {
            Button {
                objectName: "ai_loading_cancel_button"
                text: "Huỷ"
                flat: true
                onClicked: ai.cancel()
            }
        }
    }

    Dialog {
        id: languageDialog
        objectName: "chatAiLanguageDialog"
        // The message to translate; "" for the composer's text.
        property string messageBody: ""
        function ask(heading, body) {
            title = heading
            messageBody = body
            open()
        }
        parent: Overlay.overlay
        anchors.centerIn: parent
        width: 300
        modal: true
        contentItem: ColumnLayout {
            Repeater {
                model: ai.languages
                delegate: ItemDelegate {
                    required property string modelData
                    required property int index
                    objectName: "ai_language_" + index
                    Layout.fillWidth: true
                    text: modelData
                    onClicked: {
                        languageDialog.close()
                        if (languageDialog.messageBody !== "")
                            ai.translateMessage(languageDialog.messageBody, modelData)
                        else
                            ai.translate(modelData)
                    }
                }
            }
        }
    }

    Dialog {
        id: questionDialog
        objectName: "chatAiQuestionDialog"
        function ask() {
            questionField.text = ""
            open()
            questionField.forceActiveFocus()
        }
        parent: Overlay.overlay
        anchors.centerIn: parent
        width: parent ? Math.min(parent.width - 48, 440) : 0
        modal: true
        title: "Hỏi nhanh Veska AI"
        contentItem: TextArea {
            id: questionField
            objectName: "chatAiQuestionField"
            placeholderText: "Nhập câu hỏi hoặc yêu cầu cho AI..."
            wrapMode: TextEdit.Wrap
            font.family: Theme.fontFamily
        }
        footer: DialogButtonBox {
            Button { text: "Hủy"; flat: true; onClicked: questionDialog.close() }
            Button {
                objectName: "chatAiQuestionSubmit"
                text: "Hỏi AI"
                onClicked: {
                    if (questionField.text.trim().length === 0)
                        return
                    questionDialog.close()
                    ai.ask(questionField.text)
                }
            }
        }
    }

    Dialog {
        id: resultDialog
        objectName: "chatAiResultDialog"
        property string answer: ""
        property string insertText: ""
        function show(heading, text, insert) {
            title = heading
            answer = text
            insertText = insert
            open()
        }
        parent: Overlay.overlay
        anchors.centerIn: parent
        width: parent ? Math.min(parent.width - 48, 560) : 0
        height: parent ? Math.min(parent.height - 96, 560) : 0
        modal: true
        contentItem: ScrollView {
            clip: true
            AIMarkdownMessage {
                objectName: "chatAiResultText"
                width: resultDialog.availableWidth
                content: resultDialog.answer
            }
        }
        footer: DialogButtonBox {
            Button {
                objectName: "chatAiResultCopy"
                text: "Sao chép"
                flat: true
                onClicked: ai.copyToClipboard(resultDialog.answer)
            }
            Button {
                objectName: "chatAiResultInsert"
                visible: resultDialog.insertText !== ""
                text: "Chèn vào ô chat"
                onClicked: {
                    resultDialog.close()
                    tools.composerTextRequested(resultDialog.insertText)
                }
            }
            Button { text: "Đóng"; flat: true; onClicked: resultDialog.close() }
        }
    }

    Dialog {
        id: translationDialog
        objectName: "chatAiTranslationDialog"
        property string original: ""
        property string translation: ""
        function show(language, originalText, translated) {
            title = "Bản dịch (" + language + ")"
            original = originalText
            translation = translated
            open()
        }
        parent: Overlay.overlay
        anchors.centerIn: parent
        width: parent ? Math.min(parent.width - 48, 520) : 0
        height: parent ? Math.min(parent.height - 96, 520) : 0
        modal: true
        contentItem: ScrollView {
            clip: true
            ColumnLayout {
                width: translationDialog.availableWidth
                spacing: 6
                Text { text: "Nội dung gốc:"; color: Theme.textSecondary; font.family: Theme.fontFamily }
                Text {
                    Layout.fillWidth: true
                    text: translationDialog.original
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: Theme.textPrimary
                    font.family: Theme.fontFamily
                }
                Text { Layout.topMargin: 8; text: "Bản dịch AI:"; color: Theme.textSecondary; font.family: Theme.fontFamily }
                Text {
                    objectName: "chatAiTranslationText"
                    Layout.fillWidth: true
                    text: translationDialog.translation
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font.weight: Font.Medium
                    font.family: Theme.fontFamily
                    color: Theme.textPrimary
                }
            }
        }
        footer: DialogButtonBox {
            Button {
                objectName: "chatAiTranslationCopy"
                text: "⧉"
                flat: true
                ToolTip.visible: hovered
                ToolTip.text: "Sao chép"
                onClicked: ai.copyTranslation(translationDialog.translation)
            }
            Button { text: "Đóng"; flat: true; onClicked: translationDialog.close() }
        }
    }

    Popup {
        id: suggestionsSheet
        objectName: "chatAiSuggestionsSheet"
        property var suggestions: []
        function show(list) {
            suggestions = list
            open()
        }
        parent: Overlay.overlay
        modal: true
        width: parent ? Math.min(parent.width, 520) : 0
        x: parent ? (parent.width - width) / 2 : 0
        y: parent ? parent.height - implicitHeight : 0
        padding: 16
        background: Rectangle { color: Theme.surface; radius: 16 }
        contentItem: ColumnLayout {
            Text {
                text: "Gợi ý câu trả lời thông minh:"
                font.family: Theme.fontFamily
                font.bold: true
                color: Theme.textPrimary
            }
            Repeater {
                model: suggestionsSheet.suggestions
                delegate: ItemDelegate {
                    required property string modelData
                    required property int index
                    objectName: "ai_suggestion_" + index
                    Layout.fillWidth: true
                    text: modelData
                    onClicked: {
                        suggestionsSheet.close()
                        tools.composerTextRequested(modelData)
                    }
                }
            }
        }
    }
}
