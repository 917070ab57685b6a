import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Ai

// Vision, audio, image and speech models of the working copy, in one frame.
Rectangle {
    id: box

    required property AIConfigController controller
    implicitHeight: blocks.implicitHeight + 24
    radius: 12
    color: "transparent"
    border.color: Theme.border

    component BlockTitle: Text {
        Layout.fillWidth: true
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: Theme.textPrimary
        font.family: Theme.fontFamily
        font.bold: true
    }
    component BlockText: Text {
        Layout.fillWidth: true
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: Theme.textSecondary
        font.family: Theme.fontFamily
        font.pixelSize: 12
    }
    component ThinRule: Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: Theme.border }

    ColumnLayout {
        id: blocks
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 12
        spacing: 8

        AISwitchRow {
            Layout.fillWidth: true
            title: "Vision Adapter (Thị giác)"
            titleBold: true
            text: "Tự động chuyển model khi gửi kèm hình ảnh nếu model chính không hỗ trợ thị giác."
            switchName: "aiVisionSwitch"
            checked: box.controller.visionEnabled
            onToggled: on => box.controller.visionEnabled = on
        }
        AIModelChips {
            Layout.fillWidth: true
            visible: box.controller.visionEnabled
            models: box.controller.visionSuggestions()
            current: box.controller.visionModel
            onChosen: model => box.controller.visionModel = model
        }
        TextField {
            objectName: "aiVisionModelField"
            visible: box.controller.visionEnabled
            Layout.fillWidth: true
            placeholderText: "orvextessaly"
            text: box.controller.visionModel
            onTextEdited: box.controller.visionModel = text
            Accessible.name: "Model Vision dự phòng"
        }
        ThinRule {}

        AISwitchRow {
            Layout.fillWidth: true
            title: "Audio Adapter (Âm thanh)"
            titleBold: true
            text: "Tự động chuyển model khi gửi kèm giọng nói / tệp audio."
            switchName: "aiAudioSwitch"
            checked: box.controller.audioEnabled
            onToggled: on => box.controller.audioEnabled = on
        }
        AIModelChips {
            Layout.fillWidth: true
            visible: box.controller.audioEnabled
            models: box.controller.audioSuggestions()
            current: box.controller.audioModel
            onChosen: model => box.controller.audioModel = model
        }
        TextField {
            objectName: "aiAudioModelField"
            visible: box.controller.audioEnabled
            Layout.fillWidth: true
            placeholderText: "ag/gemini-3.8-flash-high"
            text: box.controller.audioModel
            onTextEdited: box.controller.audioModel = text
            Accessible.name: "Model Audio dự phòng"
        }
        ThinRule {}

        BlockTitle { text: "Model Tạo ảnh AI (Text-to-Image)" }
        BlockText { text: "Dùng cho vẽ thiệp chúc mừng, tạo ảnh minh họa bài viết, và lệnh tạo ảnh của Trợ lý AI." }
        AIModelChips {
            Layout.fillWidth: true
            models: box.controller.imageSuggestions()
            current: box.controller.imageModel
            onChosen: model => box.controller.imageModel = model
        }
        TextField {
            objectName: "aiImageModelField"
            Layout.fillWidth: true
            placeholderText: "ag/gemini-3.1-flash-image"
            text: box.controller.imageModel
            onTextEdited: box.controller.imageModel = text
            Accessible.name: "Tên model tạo ảnh"
        }
        ThinRule {}

        BlockTitle { text: "Giọng đọc AI (Text-to-Speech)" }
        BlockText { text: "Đọc to câu trả lời của Trợ lý AI và bài viết bằng giọng đọc truyền cảm." }
        RowLayout {
            Layout.fillWidth: true
            spacing: 0
            Repeater {
                model: [["system", "Giọng máy offline"], ["ai_generative", "Giọng AI tự nhiên"]]
                AIChoiceChip {
                    required property var modelData
                    objectName: "aiTtsEngine_" + modelData[0]
                    Layout.fillWidth: true
                    text: modelData[1]
                    selected: box.controller.ttsEngine === modelData[0]
                    onPicked: box.controller.ttsEngine = modelData[0]
                }
            }
        }
        BlockText {
            visible: box.controller.ttsEngine === "ai_generative"
            text: "Chọn nhân vật / giọng đọc:"
            color: Theme.textPrimary
        }
        Flow {
            visible: box.controller.ttsEngine === "ai_generative"
            Layout.fillWidth: true
            spacing: 6
            Repeater {
                model: box.controller.voices()
                AIChoiceChip {
                    required property var modelData
                    objectName: "aiVoice_" + modelData.id
                    text: modelData.label
                    selected: box.controller.ttsVoice === modelData.id
                    onPicked: if (!selected) box.controller.ttsVoice = modelData.id
                }
            }
        }
        TextField {
            objectName: "aiTtsModelField"
            visible: box.controller.ttsEngine === "ai_generative"
            Layout.fillWidth: true
            placeholderText: "tts-1"
            text: box.controller.ttsModel
            onTextEdited: box.controller.ttsModel = text
            Accessible.name: "Model TTS"
        }
        Button {
            objectName: "aiPreviewVoice"
            Layout.fillWidth: true
            text: box.controller.previewing ? "Đang phát thử giọng..." : "▶ Nghe thử câu chào mẫu"
            onClicked: box.controller.previewVoice()
        }
    }
}
