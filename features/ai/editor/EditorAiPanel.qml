import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Ai

// The AI tool: the caption with its alt text, and the edit by a described
// change through the user's own image providers.
ColumnLayout {
    id: panel

    required property MediaEditorController editor
    required property MediaEditorActions actions

    spacing: 8

    Text {
        text: "Chú thích & mô tả thay thế"
        color: Theme.textPrimary
        font: Theme.titleSmall
        Component.onCompleted: font.bold = true
    }
    Button {
        objectName: "editor-caption"
        text: panel.actions.hasCaption ? "Viết lại" : "AI viết chú thích"
        icon.source: "qrc:/qt/qml/Tessaly/Widgets/icons/auto_awesome.svg"
        enabled: !panel.editor.busy
        onClicked: panel.actions.generateCaption()
    }
    Repeater {
        model: panel.actions.hasCaption ? [
            { name: "caption", label: "Chú thích", text: panel.actions.caption },
            { name: "alt", label: "Mô tả thay thế", text: panel.actions.altText }
        ].filter(line => line.name === "caption" || line.text.length > 0) : []
        RowLayout {
            id: line
            required property var modelData
            Layout.fillWidth: true
            spacing: 4
            Text {
                Layout.alignment: Qt.AlignTop
                text: line.modelData.label + ": "
                textFormat: Text.PlainText
                color: Theme.textPrimary
                font: Theme.bodyMedium
                Component.onCompleted: font.bold = true
            }
            Text {
                objectName: "editor-caption-" + line.modelData.name
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignTop
                wrapMode: Text.Wrap
                text: line.modelData.text
                textFormat: Text.PlainText
                color: Theme.textPrimary
                font: Theme.bodyMedium
            }
            AiIconButton {
                Layout.alignment: Qt.AlignTop
                objectName: "editor-copy-" + line.modelData.name
                glyph: "copy"
                tip: "Sao chép"
                onClicked: panel.actions.copyText(line.modelData.text)
            }
        }
    }

    Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: Theme.border }
    Text {
        text: "Sửa ảnh bằng AI tạo ảnh"
        color: Theme.textPrimary
        font: Theme.titleSmall
        Component.onCompleted: font.bold = true
    }
    Text {
        objectName: "editor-no-target"
        visible: panel.actions.targets.length === 0
        Layout.fillWidth: true
        wrapMode: Text.Wrap
        text: "Cần API key riêng của OpenAI hoặc Google Gemini (cấu hình chính hoặc dự phòng) — AI hệ thống chưa hỗ trợ sửa ảnh."
        color: Theme.textSecondary
        font: Theme.bodySmall
    }
    ColumnLayout {
        visible: panel.actions.targets.length > 0
        Layout.fillWidth: true
        spacing: 8

        Text {
            objectName: "editor-target"
            visible: panel.actions.targets.length === 1
            Layout.fillWidth: true
            elide: Text.ElideRight
            text: panel.actions.targets.length > 0 ? panel.actions.targets[0] : ""
            textFormat: Text.PlainText
            color: Theme.textPrimary
            font: Theme.bodyMedium
        }
        ComboBox {
            objectName: "editor-target-choice"
            visible: panel.actions.targets.length > 1
            Layout.fillWidth: true
            model: panel.actions.targets
            currentIndex: panel.actions.targetIndex
            onActivated: index => panel.actions.targetIndex = index
            contentItem: Text {
                leftPadding: 12
                rightPadding: 32
                verticalAlignment: Text.AlignVCenter
                text: parent.displayText
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: Theme.textPrimary
                font: Theme.bodyMedium
            }
        }
        TextField {
            id: modelField
            objectName: "editor-ai-model"
            Layout.fillWidth: true
            placeholderText: "Model (để trống = " + panel.actions.defaultModel + ")"
            PlainPlaceholder { field: modelField }
            text: panel.actions.model
            onTextEdited: panel.actions.model = text
        }
        AIModelChips {
            Layout.fillWidth: true
            models: panel.actions.suggestedModels
            current: panel.actions.model
            onChosen: model => panel.actions.model = model
        }
        Text {
            text: "Mô tả thay đổi"
            color: Theme.textSecondary
            font: Theme.labelMedium
        }
        TextArea {
            id: promptField
            objectName: "editor-ai-prompt"
            Layout.fillWidth: true
            Layout.minimumHeight: 2 * font.pixelSize * 1.4 + topPadding + bottomPadding
            Layout.maximumHeight: 4 * font.pixelSize * 1.4 + topPadding + bottomPadding
            wrapMode: TextArea.Wrap
            textFormat: TextEdit.PlainText
            placeholderText: "Ví dụ: đổi phông nền thành văn phòng sáng sủa, giữ nguyên người"
            PlainPlaceholder { field: promptField }
            text: panel.actions.prompt
            onTextChanged: if (panel.actions.prompt !== text) panel.actions.prompt = text
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            Button {
                objectName: "editor-ai-edit"
                text: "Sửa bằng AI"
                icon.source: "qrc:/qt/qml/Tessaly/Widgets/icons/auto_awesome.svg"
                enabled: !panel.editor.busy
                onClicked: panel.actions.aiEdit()
            }
            Button {
                objectName: "editor-ai-use"
                visible: panel.actions.hasResult
                text: "Dùng ảnh này"
                enabled: !panel.editor.busy
                onClicked: panel.actions.useResult()
            }
            Button {
                objectName: "editor-ai-discard"
                visible: panel.actions.hasResult
                text: "Bỏ kết quả"
                flat: true
                onClicked: panel.actions.discardResult()
            }
        }
    }
    Text {
        objectName: "editor-ai-error"
        visible: panel.actions.error.length > 0
        Layout.fillWidth: true
        wrapMode: Text.Wrap
        text: panel.actions.error
        textFormat: Text.PlainText
        color: "#EF4444"
        font: Theme.bodySmall
    }
    Text {
        Layout.fillWidth: true
        wrapMode: Text.Wrap
        text: "Các chức năng AI chỉ gửi ảnh khi bạn bấm nút và đồng ý. Chỉnh sửa trong các mục Cắt/Chỉnh/Lọc chạy hoàn toàn trên máy."
        color: Theme.textSecondary
        font: Theme.bodySmall
    }
}
