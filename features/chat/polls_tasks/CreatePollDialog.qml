import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Chat

// Composes a poll for one room and sends it; an outside tap leaves it open.
ComposeDialog {
    id: dialog
    objectName: "createPollDialog"

    property string roomId
    // Where the success shows once the dialog has closed.
    property Item host: null
    readonly property CreatePollController controller: poll

    title: "Tạo cuộc bình chọn mới"
    icon: "bubble_chart"
    submitText: "Tạo cuộc bình chọn"
    submitting: poll.submitting
    cancelWhileSubmitting: false
    onSubmitRequested: poll.submit()
    onDatePicked: (year, month, day, hour, minute) => poll.setDeadline(year, month, day, hour, minute)

    CreatePollController {
        id: poll
        roomId: dialog.roomId
        onFeedback: (text, durationMs, tone) => SnackBar.showTone(dialog.messenger, text, durationMs, tone)
        onSent: {
            dialog.close()
            if (dialog.host)
                SnackBar.showTone(dialog.host, "Đã tạo cuộc bình chọn thành công!", 4000, "plain")
        }
    }

    Text { text: "Câu hỏi / Chủ đề bình chọn *"; font: Theme.labelLarge; color: Theme.textSecondary }
    ChatTextArea {
        objectName: "pollQuestion"
        Layout.fillWidth: true
        Layout.maximumHeight: 64
        wrapMode: TextEdit.Wrap
        placeholderText: "Ví dụ: Lựa chọn lịch tham gia gặp đối tác tại Bắc Kinh..."
        onTextChanged: poll.question = text
    }
    Text { text: "Các phương án lựa chọn *"; font: Theme.labelLarge; color: Theme.textSecondary }
    Repeater {
        model: poll.optionRows.length
        delegate: RowLayout {
            id: optionRow
            required property int index
            Layout.fillWidth: true
            spacing: 8
            Rectangle {
                width: 26
                height: 26
                radius: 13
                color: Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, 0.15)
                Text {
                    anchors.centerIn: parent
                    text: optionRow.index + 1
                    textFormat: Text.PlainText
                    font: Theme.labelMedium
                    color: Theme.accentText
                }
            }
            ChatTextField {
                objectName: "pollOption_" + optionRow.index
                Layout.fillWidth: true
                placeholderText: "Phương án " + (optionRow.index + 1)
                text: poll.optionRows[optionRow.index] || ""
                onTextEdited: poll.setOptionText(optionRow.index, text)
            }
            ToolButton {
                objectName: "pollRemoveOption_" + optionRow.index
                visible: poll.optionRows.length > 2
                text: "✕"
                ToolTip.visible: hovered
                ToolTip.text: "Xóa phương án"
                onClicked: poll.removeOption(optionRow.index)
            }
        }
    }
    MessageDialogButton {
        objectName: "pollAddOption"
        flat: true
        text: "+ Thêm phương án"
        onClicked: poll.addOption()
    }
    Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: Theme.border }
    RowLayout {
        Layout.fillWidth: true
        Text {
            Layout.fillWidth: true
            text: "Cho phép chọn nhiều phương án"
            font: Theme.bodyMedium
            color: Theme.textPrimary
        }
        Switch {
            objectName: "pollMultipleChoice"
            checked: poll.multipleChoice
            onToggled: poll.multipleChoice = checked
        }
    }
    RowLayout {
        Layout.fillWidth: true
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 0
            Text { text: "Bình chọn ẩn danh"; font: Theme.bodyMedium; color: Theme.textPrimary }
            Text { text: "Không hiển thị tên người đã bình chọn"; font: Theme.bodySmall; color: Theme.textSecondary }
        }
        Switch {
            objectName: "pollAnonymous"
            checked: poll.anonymous
            onToggled: poll.anonymous = checked
        }
    }
    ComposeDateRow {
        Layout.fillWidth: true
        hasValue: poll.hasDeadline
        valueText: "Hạn chót: " + poll.deadlineText
        emptyText: "Thiết lập thời hạn kết thúc"
        pickButton: true
        onPickRequested: dialog.pickDate(poll.deadlinePicker())
        onClearRequested: poll.clearDeadline()
    }
}
