import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Social

// The composer's poll dialog: a question, 2 to 8 options and the
// several-answers switch. openFor starts from the attached poll (a
// SocialPollData, or nothing); "Đính kèm khảo sát" hands the new poll to
// attached and closes, or says what is missing and keeps everything.
ComposerBuilderDialog {
    id: dialog
    objectName: "inlinePollBuilder"

    signal attached(var poll)

    function openFor(poll) {
        controller.load(poll)
        open()
        question.forceActiveFocus()
    }

    texts: labels.texts
    iconName: "poll"
    heading: texts.pollTitle
    confirmText: texts.pollAttach
    onConfirmRequested: {
        if (!controller.confirm())
            VeskaToast.show(dialog.contentItem, texts.pollIncomplete, "warning")
    }

    ComposerPickerLabels {
        id: labels
        languageCode: L10n.languageCode
    }
    InlinePollBuilderController {
        id: controller
        objectName: "pollBuilderController"
        onAttached: poll => {
            dialog.attached(poll)
            dialog.close()
        }
    }

    ComposerFieldLabel { text: dialog.texts.pollQuestionLabel }
    TextField {
        id: question
        objectName: "pollQuestion"
        Layout.fillWidth: true
        text: controller.question
        placeholderText: dialog.texts.pollQuestionHint
        font.family: Theme.fontFamily
        onTextEdited: controller.question = text
        PlainPlaceholder { field: question }
    }
    Repeater {
        model: controller.optionCount
        RowLayout {
            id: row
            required property int index
            Layout.fillWidth: true
            spacing: 4
            TextField {
                id: option
                objectName: "pollOption" + row.index
                Layout.fillWidth: true
                text: controller.options[row.index] ?? ""
                placeholderText: dialog.texts.pollOptionHint + (row.index + 1)
                font.family: Theme.fontFamily
                onTextEdited: controller.setOption(row.index, text)
                PlainPlaceholder { field: option }
            }
            ToolButton {
                objectName: "pollRemoveOption" + row.index
                visible: controller.canRemoveOption
                Accessible.name: dialog.texts.pollRemoveOption
                contentItem: VeskaIcon { name: "remove_circle_outline"; color: "#EF4444"; width: 20; height: 20 }
                onClicked: controller.removeOption(row.index)
            }
        }
    }
    Button {
        objectName: "pollAddOption"
        visible: controller.canAddOption
        flat: true
        palette.buttonText: Theme.accentText
        text: dialog.texts.pollAddOption
        icon.source: "qrc:/qt/qml/Tessaly/Widgets/icons/add.svg"
        onClicked: controller.addOption()
    }
    RowLayout {
        Layout.fillWidth: true
        Text {
            Layout.fillWidth: true
            text: dialog.texts.pollAllowMultiple
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: Theme.textPrimary
            font.family: Theme.fontFamily
            font.pixelSize: 14
        }
        Switch {
            objectName: "pollAllowMultiple"
            checked: controller.allowMultiple
            onToggled: {
                controller.allowMultiple = checked
                checked = Qt.binding(() => controller.allowMultiple)
            }
        }
    }
}
