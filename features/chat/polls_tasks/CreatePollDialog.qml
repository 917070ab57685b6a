import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Chat

// Composes a poll for one room and sends it; an outside tap leaves it open.
Popup {
    id: dialog
    objectName: "createPollDialog"

    property string roomId
    // Where the success shows once the dialog has closed.
    property Item host: null
    readonly property CreatePollController controller: poll

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(parent ? parent.width - 32 : 520, 520)
    height: Math.min(implicitHeight, parent ? parent.height - 32 : implicitHeight)
    modal: true
    focus: true
    padding: 20
    closePolicy: Popup.CloseOnEscape
    Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, 0.5) }
    background: Rectangle { radius: 16; color: Theme.surface }

    CreatePollController {
        id: poll
        roomId: dialog.roomId
        onFeedback: (text, durationMs, tone) => SnackBar.showTone(messenger, text, durationMs, tone)
        onSent: {
            dialog.close()
            if (dialog.host)
                SnackBar.showTone(dialog.host, "Đã tạo cuộc bình chọn thành công!", 4000, "plain")
        }
    }

    contentItem: SnackBarHost {
        id: messenger
        implicitWidth: 480
        implicitHeight: body.implicitHeight
        clip: true

        Flickable {
            anchors.fill: parent
            contentHeight: body.implicitHeight
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}

            ColumnLayout {
                id: body
                width: parent.width
                spacing: 10

                RowLayout {
                    spacing: 8
                    VeskaIcon { name: "bubble_chart"; width: 24; height: 24; color: Theme.primary }
                    Text {
                        objectName: "createPollTitle"
                        text: "Tạo cuộc bình chọn mới"
                        font: Theme.titleMedium
                        color: Theme.textPrimary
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
                                color: Theme.primary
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
                Rectangle {
                    objectName: "pollDeadlineRow"
                    Layout.fillWidth: true
                    implicitHeight: 48
                    radius: 10
                    color: "transparent"
                    border.color: Theme.border
                    RowLayout {
                        anchors.fill: parent
                        anchors.leftMargin: 12
                        anchors.rightMargin: 4
                        spacing: 8
                        VeskaIcon { name: "schedule"; width: 20; height: 20; color: Theme.textSecondary }
                        Text {
                            objectName: "pollDeadlineText"
                            Layout.fillWidth: true
                            text: poll.hasDeadline ? "Hạn chót: " + poll.deadlineText : "Thiết lập thời hạn kết thúc"
                            textFormat: Text.PlainText
                            font.family: Theme.fontFamily
                            font.pixelSize: 14
                            font.bold: poll.hasDeadline
                            color: poll.hasDeadline ? Theme.primary : Theme.textPrimary
                            elide: Text.ElideRight
                        }
                        MessageDialogButton {
                            objectName: "pollPickDeadline"
                            visible: !poll.hasDeadline
                            flat: true
                            text: "Chọn ngày"
                            onClicked: dialog.pickDeadline()
                        }
                        ToolButton {
                            objectName: "pollClearDeadline"
                            visible: poll.hasDeadline
                            text: "✕"
                            onClicked: poll.clearDeadline()
                        }
                    }
                    TapHandler { onTapped: dialog.pickDeadline() }
                }
                RowLayout {
                    Layout.alignment: Qt.AlignRight
                    spacing: 8
                    MessageDialogButton {
                        objectName: "pollCancel"
                        text: "Hủy"
                        flat: true
                        enabled: !poll.submitting
                        onClicked: dialog.close()
                    }
                    MessageDialogButton {
                        objectName: "pollSubmit"
                        highlighted: true
                        enabled: !poll.submitting
                        text: poll.submitting ? "" : "Tạo cuộc bình chọn"
                        implicitWidth: 180
                        BusyIndicator {
                            objectName: "pollSubmitSpinner"
                            anchors.centerIn: parent
                            width: 20
                            height: 20
                            visible: poll.submitting
                            running: visible
                        }
                        onClicked: poll.submit()
                    }
                }
            }
        }
    }

    function pickDeadline() {
        const bounds = poll.deadlinePicker()
        picker.pick(bounds.initialDay, bounds.firstDay, bounds.lastDay, bounds.hour, bounds.minute)
    }

    ChatDateTimePicker {
        id: picker
        onPicked: (year, month, day, hour, minute) => poll.setDeadline(year, month, day, hour, minute)
    }
}
