import QtQuick
import QtQuick.Controls
import Tessaly.App
import Tessaly.Widgets

// The event page's time picker: an hour and a minute; cancelling picks nothing.
Popup {
    id: picker
    objectName: "eventTimePicker"

    required property var texts
    property bool forStart: true

    signal picked(bool forStart, int hour, int minute)

    function pick(start, hour, minute) {
        forStart = start
        hours.currentIndex = hour
        minutes.currentIndex = minute
        visible = true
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

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: 260
    modal: true
    padding: 16
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    background: Rectangle { radius: 16; color: Theme.surface; border.color: Theme.border }

    contentItem: Column {
        spacing: 10
        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 12
            TwoDigitTumbler { id: hours; objectName: "timePickerHours"; model: 24 }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: ":"
                color: Theme.textPrimary
                font.pixelSize: 18
            }
            TwoDigitTumbler { id: minutes; objectName: "timePickerMinutes"; model: 60 }
        }
        Row {
            anchors.right: parent.right
            spacing: 8
            Button {
                objectName: "timePickerCancel"
                flat: true
                palette.buttonText: Theme.textPrimary
                text: picker.texts.pickerCancel
                onClicked: picker.close()
            }
            Button {
                objectName: "timePickerConfirm"
                highlighted: true
                text: picker.texts.pickerConfirm
                onClicked: {
                    picker.close()
                    picker.picked(picker.forStart, hours.currentIndex, minutes.currentIndex)
                }
            }
        }
    }
}
