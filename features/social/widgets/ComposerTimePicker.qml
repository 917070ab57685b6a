import QtQuick
import QtQuick.Controls
import Tessaly.App
import Tessaly.Social

// An hour and a minute on the 24-hour clock; cancelling picks nothing.
Popup {
    id: picker
    objectName: "composerTimePicker"

    readonly property var texts: labels.texts
    property string confirmText: texts.pickerConfirm
    // Which of the opener's times is being picked, for one that has a start and an end.
    property bool forStart: true

    signal picked(int hour, int minute)

    function pick(hour, minute, start) {
        forStart = start !== false
        hours.currentIndex = hour
        minutes.currentIndex = minute
        open()
    }

    component TwoDigitTumbler: Tumbler {
        visibleItemCount: 5
        delegate: Component {
            Text {
                required property int index
                text: (index < 10 ? "0" : "") + index
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                color: Theme.textPrimary
                font.family: Theme.fontFamily
                font.pixelSize: 18
                opacity: 1.0 - Math.abs(Tumbler.displacement) / 3
            }
        }
    }

    // Popups follow the window, not the page: the theme's colours are set here.
    palette.base: Theme.isDark ? "#1E293B" : "#F1F5F9"
    palette.text: Theme.textPrimary
    palette.button: Theme.surface
    palette.buttonText: Theme.textPrimary
    palette.placeholderText: Theme.textTertiary
    parent: Overlay.overlay
    anchors.centerIn: parent
    width: 260
    modal: true
    padding: 16
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    background: Rectangle { radius: 16; color: Theme.surface; border.color: Theme.border }

    ComposerPickerLabels {
        id: labels
        languageCode: L10n.languageCode
    }

    contentItem: Column {
        spacing: 10
        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 24
            Column {
                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: picker.texts.pickerHour
                    textFormat: Text.PlainText
                    color: Theme.textSecondary
                    font.family: Theme.fontFamily
                    font.pixelSize: 12
                }
                TwoDigitTumbler { id: hours; objectName: "timePickerHours"; model: 24 }
            }
            Column {
                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: picker.texts.pickerMinute
                    textFormat: Text.PlainText
                    color: Theme.textSecondary
                    font.family: Theme.fontFamily
                    font.pixelSize: 12
                }
                TwoDigitTumbler { id: minutes; objectName: "timePickerMinutes"; model: 60 }
            }
        }
        Row {
            anchors.right: parent.right
            spacing: 8
            Button {
                objectName: "timePickerCancel"
                flat: true
                text: picker.texts.cancel
                onClicked: picker.close()
            }
            Button {
                objectName: "timePickerConfirm"
                highlighted: true
                text: picker.confirmText
                onClicked: {
                    picker.close()
                    picker.picked(hours.currentIndex, minutes.currentIndex)
                }
            }
        }
    }
}
