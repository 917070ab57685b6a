import QtQuick
import QtQuick.Controls
import Tessaly.App
import Tessaly.Widgets

// The event page's day picker: one month at a time, only the days between
// the first and the last day can be chosen; cancelling picks nothing.
Popup {
    id: picker
    objectName: "eventDayPicker"

    required property var texts
    // Days as "yyyy-MM-dd".
    property string firstDay
    property string lastDay
    property string chosenDay
    // Which of the page's days is being picked.
    property bool forStart: true

    signal picked(bool forStart, int year, int month, int day)

    function pick(start, initialDay, first, last) {
        forStart = start
        firstDay = first
        lastDay = last
        chosenDay = initialDay
        const parts = initialDay.split("-")
        grid.year = Number(parts[0])
        grid.month = Number(parts[1]) - 1
        visible = true
    }
    function dayKey(year, month, day) {
        return year + "-" + (month < 9 ? "0" : "") + (month + 1) + "-" + (day < 10 ? "0" : "") + day
    }
    function offers(key) { return key >= firstDay && key <= lastDay }
    function stepMonth(by) {
        const next = new Date(grid.year, grid.month + by, 1)
        grid.year = next.getFullYear()
        grid.month = next.getMonth()
    }

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: 320
    modal: true
    padding: 16
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    background: Rectangle { radius: 16; color: Theme.surface; border.color: Theme.border }

    contentItem: Column {
        spacing: 10
        Item {
            width: parent.width
            height: 40
            ToolButton {
                objectName: "dayPickerPrevious"
                anchors.left: parent.left
                contentItem: VeskaIcon { name: "arrow_back"; color: Theme.textPrimary }
                onClicked: picker.stepMonth(-1)
            }
            Text {
                objectName: "dayPickerMonth"
                anchors.centerIn: parent
                text: picker.texts.pickerMonth + (grid.month + 1) + " / " + grid.year
                textFormat: Text.PlainText
                color: Theme.textPrimary
                font.family: Theme.fontFamily
                font.pixelSize: 15
                font.weight: Font.DemiBold
            }
            ToolButton {
                objectName: "dayPickerNext"
                anchors.right: parent.right
                contentItem: VeskaIcon { name: "arrow_forward"; color: Theme.textPrimary }
                onClicked: picker.stepMonth(1)
            }
        }
        DayOfWeekRow {
            width: parent.width
            locale: grid.locale
            delegate: Text {
                required property string shortName
                text: shortName
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignHCenter
                color: Theme.textSecondary
                font.family: Theme.fontFamily
                font.pixelSize: 12
            }
        }
        MonthGrid {
            id: grid
            width: parent.width
            locale: Qt.locale(L10n.languageCode)
            delegate: Rectangle {
                id: cell
                required property var model
                readonly property string key: picker.dayKey(model.year, model.month, model.day)
                readonly property bool offered: picker.offers(key)
                objectName: "eventDay_" + key
                implicitWidth: 36
                implicitHeight: 32
                radius: 16
                color: key === picker.chosenDay ? Theme.primary : "transparent"
                opacity: offered ? (model.month === grid.month ? 1 : 0.5) : 0.25
                Text {
                    anchors.centerIn: parent
                    text: cell.model.day
                    textFormat: Text.PlainText
                    color: cell.key === picker.chosenDay ? "white" : Theme.textPrimary
                    font.family: Theme.fontFamily
                    font.pixelSize: 13
                }
                TapHandler {
                    enabled: cell.offered
                    onTapped: picker.chosenDay = cell.key
                }
            }
        }
        Row {
            anchors.right: parent.right
            spacing: 8
            Button {
                objectName: "dayPickerCancel"
                flat: true
                palette.buttonText: Theme.textPrimary
                text: picker.texts.pickerCancel
                onClicked: picker.close()
            }
            Button {
                objectName: "dayPickerConfirm"
                highlighted: true
                text: picker.texts.pickerConfirm
                onClicked: {
                    picker.close()
                    const parts = picker.chosenDay.split("-")
                    picker.picked(picker.forStart, Number(parts[0]), Number(parts[1]), Number(parts[2]))
                }
            }
        }
    }
}
