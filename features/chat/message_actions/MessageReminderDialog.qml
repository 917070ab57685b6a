import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Chat

// When to be reminded of the message: the fixed rows from the moment the
// dialog opened, or a day and time of the user's own.
MessageDialogFrame {
    id: dialog
    objectName: "reminderDialog"

    required property MessageActionsController controller
    property string eventId
    property var rows: []
    property date openedAt
    property bool choosingOwn: false

    function ask(id) {
        eventId = id
        openedAt = new Date()
        rows = controller.reminders.rows()
        choosingOwn = false
        const later = new Date(openedAt.getTime() + 3600 * 1000)
        dayField.text = Qt.formatDate(openedAt, "dd/MM/yyyy")
        timeField.text = Qt.formatTime(later, "HH:mm")
        open()
    }
    // The picked day and time as a local date; invalid when they do not parse.
    function ownTime() {
        const day = dayField.text.split("/")
        const time = timeField.text.split(":")
        if (day.length !== 3 || time.length !== 2)
            return new Date(NaN)
        const at = new Date(Number(day[2]), Number(day[1]) - 1, Number(day[0]), Number(time[0]), Number(time[1]))
        const last = new Date(openedAt.getTime() + 31536000 * 1000)
        const first = new Date(openedAt.getFullYear(), openedAt.getMonth(), openedAt.getDate())
        return at.getDate() === Number(day[0]) && at >= first && at <= last ? at : new Date(NaN)
    }

    title: "⏰ Đặt nhắc hẹn tin nhắn"

    Repeater {
        model: dialog.choosingOwn ? [] : dialog.rows
        delegate: ChatItemDelegate {
            required property var modelData
            required property int index
            objectName: "reminderRow_" + index
            Layout.fillWidth: true
            text: modelData.label
            onClicked: {
                dialog.close()
                dialog.controller.reminders.remindIn(dialog.eventId, modelData.choice)
            }
        }
    }
    Rectangle { visible: !dialog.choosingOwn; Layout.fillWidth: true; implicitHeight: 1; color: Theme.border }
    ChatItemDelegate {
        objectName: "reminderOwnTime"
        visible: !dialog.choosingOwn
        Layout.fillWidth: true
        text: "Chọn ngày giờ khác…"
        onClicked: dialog.choosingOwn = true
    }
    GridLayout {
        visible: dialog.choosingOwn
        columns: 2
        Layout.fillWidth: true
        Text { text: "Ngày (dd/MM/yyyy)"; color: Theme.textSecondary }
        TextField { id: dayField; objectName: "reminderDay"; Layout.fillWidth: true; inputMask: "99/99/9999" }
        Text { text: "Giờ (HH:mm)"; color: Theme.textSecondary }
        TextField { id: timeField; objectName: "reminderTime"; Layout.fillWidth: true; inputMask: "99:99" }
    }

    buttons: [
        MessageDialogButton {
            objectName: "reminderOwnApply"
            visible: dialog.choosingOwn
            text: "Đặt nhắc hẹn"
            highlighted: true
            onClicked: {
                const at = dialog.ownTime()
                dialog.close()
                dialog.controller.reminders.remindAt(dialog.eventId, at)
            }
        },
        MessageDialogButton { objectName: "reminderClose"; text: "Đóng"; onClicked: dialog.close() }
    ]
}
