import QtQuick
import QtQuick.Controls
import Tessaly.App
import Tessaly.Social
import Tessaly.Widgets

// A day of one month at a time between a first and a last day; days are
// "yyyy-MM-dd" texts. Cancelling or tapping outside picks nothing.
Popup {
    id: picker
    objectName: "composerDayPicker"

    readonly property var texts: labels.texts
    property string confirmText: texts.pickerConfirm
    property string firstDay
    property string lastDay
    property string chosenDay
    // Which of the opener's days is being picked, for one that has a start and an end.
    property bool forStart: true

    signal picked(int year, int month, int day)

    function pick(initialDay, first, last, start) {
        forStart = start !== false
        firstDay = first
        lastDay = last
        chosenDay = initialDay
        const parts = initialDay.split("-")
        grid.year = Number(parts[0])
        grid.month = Number(parts[1]) - 1
        open()
    }
    function dayKey(year, month, day) {
        return year + "-" + (month < 9 ? "0" : "") + (month + 1) + "-" + (day < 10 ? "0" : "") + day
    }
    function stepMonth(by) {
        const next = new Date(grid.year, grid.month + by, 1)
        grid.year = next.getFullYear()
        grid.month = next.getMonth()
    }

    // Popups follow the window, not the page: the theme's colours are set here.
    palette.base: Theme.isDark ? "#1E293B" : "#F1F5F9"
    palette.text: Theme.textPrimary
    palette.button: Theme.surface
    palette.buttonText: Theme.textPrimary
    palette.placeholderText: Theme.textTertiary
    parent: Overlay.overlay
    anchors.centerIn: parent
    width: 320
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
        Item {
            width: parent.width
            height: 40
            ToolButton {
                objectName: "dayPickerPrevious"
                anchors.left: parent.left
                enabled: picker.dayKey(grid.year, grid.month, 1) > picker.firstDay
                contentItem: VeskaIcon { name: "arrow_back"; color: Theme.textPrimary }
                onClicked: picker.stepMonth(-1)
            }
            Text {
                objectName: "dayPickerMonth"
                anchors.centerIn: parent
                text: picker.texts.pickerMonthPrefix + (grid.month + 1) + " / " + grid.year
                textFormat: Text.PlainText
                color: Theme.textPrimary
                font.family: Theme.fontFamily
                font.pixelSize: 15
                font.bold: true
            }
            ToolButton {
                objectName: "dayPickerNext"
                anchors.right: parent.right
                enabled: picker.dayKey(grid.year, grid.month, 31) < picker.lastDay
                contentItem: VeskaIcon { name: "arrow_forward"; color: Theme.textPrimary }
                onClicked: picker.stepMonth(1)
            }
        }
        Row {
            Repeater {
                model: picker.texts.pickerWeekdays.split(",")
                Text {
                    required property string modelData
                    width: 288 / 7
                    text: modelData
                    textFormat: Text.PlainText
                    horizontalAlignment: Text.AlignHCenter
                    color: Theme.textSecondary
                    font.family: Theme.fontFamily
                    font.pixelSize: 12
                }
            }
        }
        MonthGrid {
            id: grid
            width: parent.width
            // Weeks start on Monday, as the weekday row reads.
            locale: Qt.locale("vi_VN")
            delegate: Rectangle {
                id: cell
                required property var model
                readonly property string key: picker.dayKey(model.year, model.month, model.day)
                readonly property bool offered: key >= picker.firstDay && key <= picker.lastDay
                objectName: "composerDay_" + key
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
                text: picker.texts.cancel
                onClicked: picker.close()
            }
            Button {
                objectName: "dayPickerConfirm"
                highlighted: true
                text: picker.confirmText
                onClicked: {
                    picker.close()
                    const parts = picker.chosenDay.split("-")
                    picker.picked(Number(parts[0]), Number(parts[1]), Number(parts[2]))
                }
            }
        }
    }
}
