import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Ai

// The card screen's controls: wish, tone, template, the AI pictures, the
// signature and the send button.
ColumnLayout {
    id: controls
    required property BirthdayCardController controller
    required property string recipientName
    signal aiCardAsked()
    signal aiBackgroundAsked()

    readonly property bool idle: !controller.busy
    readonly property bool hasAiCard: controller.aiCard.length > 0
    readonly property bool hasAiBackground: controller.aiBackground.length > 0
    spacing: 10

    component SectionLabel: Text {
        font.family: Theme.fontFamily
        font.pixelSize: 13
        font.bold: true
        color: Theme.textSecondary
    }
    component Busy: BusyIndicator {
        implicitWidth: 18
        implicitHeight: 18
        running: visible
    }

    SectionLabel { text: "Lời chúc" }
    TextArea {
        id: wishField
        objectName: "birthday_wish_field"
        Layout.fillWidth: true
        Layout.preferredHeight: 4 * font.pixelSize * 1.6 + topPadding + bottomPadding
        wrapMode: TextEdit.Wrap
        textFormat: TextEdit.PlainText
        text: controls.controller.wish
        onTextChanged: {
            if (text.length > 280)
                text = text.substring(0, 280)
            controls.controller.wish = text
        }
    }
    Text {
        Layout.alignment: Qt.AlignRight
        text: wishField.length + "/280"
        textFormat: Text.PlainText
        font: Theme.labelSmall
        color: Theme.textSecondary
    }
    Flow {
        Layout.fillWidth: true
        spacing: 8
        Repeater {
            model: controls.controller.toneLabels
            delegate: AIChoiceChip {
                required property string modelData
                required property int index
                objectName: "birthdayTone_" + index
                text: modelData
                selected: controls.controller.toneIndex === index
                enabled: controls.idle
                onPicked: controls.controller.toneIndex = index
            }
        }
    }
    Button {
        objectName: "birthday_ai_wish"
        enabled: controls.idle
        text: "AI viết lời chúc"
        icon.source: controls.controller.writingWish ? "" : "qrc:/qt/qml/Tessaly/Widgets/icons/auto_awesome.svg"
        Busy { anchors.centerIn: parent; visible: controls.controller.writingWish }
        onClicked: controls.controller.writeWish()
    }
    Text {
        objectName: "birthdayAiNote"
        Layout.fillWidth: true
        visible: controls.controller.aiNote !== ""
        text: controls.controller.aiNote
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: Theme.bodySmall
        color: Theme.textSecondary
    }

    SectionLabel { text: "Mẫu thiệp" }
    Flow {
        Layout.fillWidth: true
        spacing: 8
        Repeater {
            model: controls.controller.templateLabels
            delegate: AIChoiceChip {
                required property string modelData
                required property int index
                objectName: "birthdayTemplate_" + index
                text: modelData
                selected: controls.controller.templateIndex === index && !controls.hasAiCard && !controls.hasAiBackground
                enabled: controls.idle
                onPicked: controls.controller.chooseTemplate(index)
            }
        }
    }
    Flow {
        Layout.fillWidth: true
        spacing: 8
        Button {
            objectName: "birthday_ai_card"
            enabled: controls.idle
            text: controls.hasAiCard ? "AI vẽ thiệp khác" : "Để AI vẽ cả thiệp (kèm chữ)"
            Busy { anchors.centerIn: parent; visible: controls.controller.drawingCard }
            onClicked: controls.aiCardAsked()
        }
        Button {
            objectName: "birthday_ai_background"
            enabled: controls.idle && !controls.hasAiCard
            text: controls.hasAiBackground ? "AI vẽ nền khác nữa" : "Để AI vẽ nền khác"
            Busy { anchors.centerIn: parent; visible: controls.controller.paintingBackground }
            onClicked: controls.aiBackgroundAsked()
        }
        Button {
            objectName: "birthdayDropAi"
            visible: controls.hasAiCard || controls.hasAiBackground
            enabled: controls.idle
            text: controls.hasAiCard ? "Bỏ ảnh AI, dùng mẫu" : "Dùng lại mẫu có sẵn"
            onClicked: controls.hasAiCard ? controls.controller.dropAiCard() : controls.controller.dropAiBackground()
        }
    }
    Text {
        objectName: "birthdayAiCardNote"
        Layout.fillWidth: true
        visible: controls.hasAiCard
        text: "Thiệp do AI vẽ. Nếu chữ bị sai, bấm \"AI vẽ thiệp khác\" hoặc \"Bỏ ảnh AI, dùng mẫu\"."
        wrapMode: Text.Wrap
        font: Theme.bodySmall
        color: Theme.textSecondary
    }

    SectionLabel { text: "Ký tên" }
    TextField {
        id: signatureField
        objectName: "birthdaySignatureField"
        Layout.fillWidth: true
        maximumLength: 60
        text: controls.controller.signature
        placeholderText: "Tên của bạn"
        onTextChanged: controls.controller.signature = text
        PlainPlaceholder { field: signatureField }
    }
    Text {
        Layout.alignment: Qt.AlignRight
        text: signatureField.length + "/60"
        textFormat: Text.PlainText
        font: Theme.labelSmall
        color: Theme.textSecondary
    }

    Button {
        objectName: "birthday_send"
        Layout.fillWidth: true
        Layout.preferredHeight: 48
        enabled: controls.idle
        text: controls.controller.sending ? "" : "Gửi cho " + controls.recipientName
        icon.source: controls.controller.sending ? "" : "qrc:/qt/qml/Tessaly/Widgets/icons/send.svg"
        highlighted: true
        BusyIndicator {
            anchors.centerIn: parent
            implicitWidth: 22
            implicitHeight: 22
            visible: controls.controller.sending
            running: visible
            palette.dark: "white"
        }
        onClicked: controls.controller.send()
    }
    Text {
        Layout.fillWidth: true
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: "Thiệp được gửi vào cuộc trò chuyện riêng của bạn với " + controls.recipientName + "."
        textFormat: Text.PlainText
        font: Theme.bodySmall
        color: Theme.textSecondary
    }
}
