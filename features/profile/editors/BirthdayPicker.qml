import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets

// A day between a first and a last day ("yyyy-MM-dd"), chosen by year,
// month and day. Cancelling or tapping outside picks nothing.
Popup {
    id: picker
    objectName: "birthdayPicker"

    property string firstDay
    property string lastDay
    property string chosenDay
    readonly property int firstYear: Number(firstDay.substring(0, 4))
    readonly property int lastYear: Number(lastDay.substring(0, 4))

    // month from 1.
    signal picked(int year, int month, int day)

    function pick(initialDay, first, last) {
        firstDay = first
        lastDay = last
        chosenDay = initialDay
        grid.year = Number(initialDay.substring(0, 4))
        grid.month = Number(initialDay.substring(5, 7)) - 1
        open()
    }
    function dayKey(year, month, day) {
        return year + "-" + (month < 9 ? "0" : "") + (month + 1) + "-" + (day < 10 ? "0" : "") + day
    }

    palette.text: Theme.textPrimary
    palette.button: Theme.surface
    palette.buttonText: Theme.textPrimary
    parent: Overlay.overlay
    anchors.centerIn: parent
    width: 320
    modal: true
    padding: 16
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    background: Rectangle { radius: 16; color: Theme.surface; border.color: Theme.border }

    contentItem: ColumnLayout {
        spacing: 10
        RowLayout {
            Layout.fillWidth: true
            ComboBox {
                id: yearBox
                objectName: "birthdayYear"
                Layout.fillWidth: true
                model: picker.lastYear - picker.firstYear + 1
                displayText: String(grid.year)
                currentIndex: picker.lastYear - grid.year
                delegate: ItemDelegate {
                    required property int index
                    width: yearBox.width
                    text: String(picker.lastYear - index)
                }
                onActivated: index => grid.year = picker.lastYear - index
            }
            ComboBox {
                id: monthBox
                objectName: "birthdayMonth"
                Layout.fillWidth: true
                model: 12
                displayText: "Tháng " + (grid.month + 1)
                currentIndex: grid.month
                delegate: ItemDelegate {
                    required property int index
                    width: monthBox.width
                    text: "Tháng " + (index + 1)
                }
                onActivated: index => grid.month = index
            }
        }
        MonthGrid {
            id: grid
            Layout.fillWidth: true
            locale: Qt.locale("vi_VN")
            delegate: Rectangle {
                id: cell
                required property var model
                readonly property string key: picker.dayKey(model.year, model.month, model.day)
                readonly property bool offered: model.month === grid.month && key >= picker.firstDay
                                                && key <= picker.lastDay
                objectName: "birthdayDay_" + key
                implicitWidth: 36
                implicitHeight: 32
                radius: 16
                visible: model.month === grid.month
                color: key === picker.chosenDay ? Theme.primary : "transparent"
                opacity: offered ? 1 : 0.3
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
        RowLayout {
            Layout.alignment: Qt.AlignRight
            spacing: 8
            Button {
                objectName: "birthdayCancel"
                flat: true
                text: "Hủy"
                onClicked: picker.close()
            }
            Button {
                objectName: "birthdayConfirm"
                highlighted: true
                text: "Chọn"
                onClicked: {
                    picker.close()
                    const parts = picker.chosenDay.split("-")
                    picker.picked(Number(parts[0]), Number(parts[1]), Number(parts[2]))
                }
            }
        }
    }
}
