import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Social

// The composer's event dialog: name, day, time, place and a short
// description. openFor starts from the attached event (a SocialEventData,
// or nothing); "Đính kèm sự kiện" hands the new event to attached and
// closes, or asks for the name and keeps everything.
ComposerBuilderDialog {
    id: dialog
    objectName: "inlineEventBuilder"

    readonly property alias controller: controller

    signal attached(var event)

    function openFor(event) {
        controller.load(event)
        open()
        name.forceActiveFocus()
    }

    texts: labels.texts
    iconName: "event"
    heading: texts.eventTitle
    confirmText: texts.eventAttach
    onConfirmRequested: {
        if (!controller.confirm())
            VeskaToast.show(dialog.contentItem, texts.eventNameMissing, "warning")
    }

    ComposerPickerLabels {
        id: labels
        languageCode: L10n.languageCode
    }
    InlineEventBuilderController {
        id: controller
        objectName: "eventBuilderController"
        onAttached: event => {
            dialog.attached(event)
            dialog.close()
        }
    }
    ComposerDayPicker {
        id: dayPicker
        onPicked: (year, month, day) => controller.pickDate(year, month, day)
    }
    ComposerTimePicker {
        id: timePicker
        onPicked: (hour, minute) => controller.pickTime(hour, minute)
    }

    ComposerFieldLabel { text: dialog.texts.eventNameLabel }
    TextField {
        id: name
        objectName: "eventName"
        Layout.fillWidth: true
        text: controller.title
        placeholderText: dialog.texts.eventNameHint
        font.family: Theme.fontFamily
        onTextEdited: controller.title = text
        PlainPlaceholder { field: name }
    }
    RowLayout {
        Layout.fillWidth: true
        spacing: 8
        Button {
            objectName: "eventDateButton"
            Layout.fillWidth: true
            text: controller.dateText
            icon.source: "qrc:/qt/qml/Tessaly/Widgets/icons/event.svg"
            onClicked: dayPicker.pick(controller.pickerDay, controller.firstDay, controller.lastDay)
        }
        Button {
            objectName: "eventTimeButton"
            Layout.fillWidth: true
            text: controller.timeText
            icon.source: "qrc:/qt/qml/Tessaly/Widgets/icons/schedule.svg"
            onClicked: timePicker.pick(controller.hour, controller.minute)
        }
    }
    ComposerFieldLabel { text: dialog.texts.eventLocationLabel }
    TextField {
        id: place
        objectName: "eventLocation"
        Layout.fillWidth: true
        text: controller.location
        placeholderText: dialog.texts.eventLocationHint
        font.family: Theme.fontFamily
        onTextEdited: controller.location = text
        PlainPlaceholder { field: place }
    }
    ComposerFieldLabel { text: dialog.texts.eventDescriptionLabel }
    ScrollView {
        Layout.fillWidth: true
        Layout.preferredHeight: Math.min(description.implicitHeight, 2 * 20 + 16)
        TextArea {
            id: description
            objectName: "eventDescription"
            text: controller.description
            wrapMode: TextEdit.Wrap
            textFormat: TextEdit.PlainText
            font.family: Theme.fontFamily
            background: Rectangle { color: palette.base; radius: 8; border.color: Theme.border }
            onTextChanged: if (text !== controller.description) controller.description = text
        }
    }
}
