import QtQuick
import QtQuick.Controls
import Tessaly.App
import Tessaly.Chat

// The day and time pickers of the poll and task dialogs: a day of a month
// grid between two days, then an hour and a minute. Cancelling either step
// picks nothing.
Popup {
    id: picker
    objectName: "dateTimePicker"

    property date firstDay: new Date()
    property date lastDay: new Date()
    property date chosenDay: new Date()
    property bool choosingTime: false

    signal picked(int year, int month, int day, int hour, int minute)

    // Days as "yyyy-MM-dd".
    function pick(initialDay, first, last, hour, minute) {
        firstDay = parseDay(first)
        lastDay = parseDay(last)
        chosenDay = parseDay(initialDay)
        grid.year = chosenDay.getFullYear()
        grid.month = chosenDay.getMonth()
        hours.currentIndex = hour
        minutes.currentIndex = minute
        choosingTime = false
        open()
    }
    function parseDay(text) {
        const parts = String(text).split("-")
        return new Date(Number(parts[0]), Number(parts[1]) - 1, Number(parts[2]))
    }
    function sameDay(a, b) {
        return a.getFullYear() === b.getFullYear() && a.getMonth() === b.getMonth() && a.getDate() === b.getDate()
    }
    function selectable(day) { return day >= firstDay && day <= lastDay }
    function stepMonth(by) {
        const next = new Date(grid.year, grid.month + by, 1)
        grid.year = next.getFullYear()
        grid.month = next.getMonth()
    }

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: 320
    modal: true
    focus: true
    padding: 16
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, 0.4) }
    background: Rectangle { radius: 16; color: Theme.surface; border.color: Theme.border }

    contentItem: Column {
        spacing: 10
        Row {
            visible: !picker.choosingTime
            width: parent.width
            MessageDialogButton { objectName: "pickerPreviousMonth"; text: "‹"; flat: true; onClicked: picker.stepMonth(-1) }
            Text {
                objectName: "pickerMonth"
                width: parent.width - 2 * 48
                height: 40
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                text: "Tháng " + (grid.month + 1) + " / " + grid.year
                textFormat: Text.PlainText
                color: Theme.textPrimary
                font: Theme.titleSmall
            }
            MessageDialogButton { objectName: "pickerNextMonth"; text: "›"; flat: true; onClicked: picker.stepMonth(1) }
        }
        DayOfWeekRow {
            visible: !picker.choosingTime
            width: parent.width
            locale: Qt.locale("vi_VN")
        }
        MonthGrid {
            id: grid
            objectName: "pickerGrid"
            visible: !picker.choosingTime
            width: parent.width
            locale: Qt.locale("vi_VN")
            delegate: Rectangle {
                required property var model
                readonly property bool inRange: picker.selectable(new Date(model.year, model.month, model.day))
                readonly property bool chosen: picker.sameDay(new Date(model.year, model.month, model.day), picker.chosenDay)
                objectName: "pickerDay_" + model.year + "_" + (model.month + 1) + "_" + model.day
                implicitWidth: 36
                implicitHeight: 32
                radius: 16
                color: chosen ? Theme.primary : "transparent"
                opacity: model.month === grid.month ? (inRange ? 1 : 0.3) : 0.15
                Text {
                    anchors.centerIn: parent
                    text: model.day
                    textFormat: Text.PlainText
                    color: parent.chosen ? "white" : Theme.textPrimary
                    font: Theme.bodyMedium
                }
                TapHandler {
                    enabled: parent.inRange
                    onTapped: picker.chosenDay = new Date(model.year, model.month, model.day)
                }
            }
        }
        Row {
            visible: picker.choosingTime
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 12
            Tumbler {
                id: hours
                objectName: "pickerHours"
                model: 24
                visibleItemCount: 5
                delegate: Text {
                    required property int index
                    text: (index < 10 ? "0" : "") + index
                    textFormat: Text.PlainText
                    horizontalAlignment: Text.AlignHCenter
                    color: Theme.textPrimary
                    font: Theme.titleMedium
                    opacity: 1.0 - Math.abs(Tumbler.displacement) / 3
                }
            }
            Text { text: ":"; anchors.verticalCenter: parent.verticalCenter; color: Theme.textPrimary; font: Theme.titleMedium }
            Tumbler {
                id: minutes
                objectName: "pickerMinutes"
                model: 60
                visibleItemCount: 5
                delegate: Text {
                    required property int index
                    text: (index < 10 ? "0" : "") + index
                    textFormat: Text.PlainText
                    horizontalAlignment: Text.AlignHCenter
                    color: Theme.textPrimary
                    font: Theme.titleMedium
                    opacity: 1.0 - Math.abs(Tumbler.displacement) / 3
                }
            }
        }
        Row {
            anchors.right: parent.right
            spacing: 8
            MessageDialogButton {
                objectName: "pickerCancel"
                text: "Hủy"
                flat: true
                onClicked: picker.close()
            }
            MessageDialogButton {
                objectName: "pickerConfirm"
                text: picker.choosingTime ? "Xong" : "Tiếp"
                highlighted: true
                onClicked: {
                    if (!picker.choosingTime) {
                        picker.choosingTime = true
                        return
                    }
                    picker.close()
                    const day = picker.chosenDay
                    picker.picked(day.getFullYear(), day.getMonth() + 1, day.getDate(), hours.currentIndex, minutes.currentIndex)
                }
            }
        }
    }
}
