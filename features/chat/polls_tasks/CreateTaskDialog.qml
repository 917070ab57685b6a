import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Chat

// Creates a task or an appointment in one room, optionally filled in by the
// AI from the chat message it was opened with.
ComposeDialog {
    id: dialog
    objectName: "createTaskDialog"

    property string roomId
    property string initialText
    // Where the success shows once the dialog has closed.
    property Item host: null
    readonly property CreateTaskController controller: task

    title: "Tạo Nhiệm vụ / Lịch hẹn"
    icon: "task_alt"
    iconOnDisc: true
    busy: task.analyzing
    submitText: "➤ Tạo nhiệm vụ"
    submitting: task.submitting
    closesOnOutsideTap: true
    onSubmitRequested: task.submit()
    onDatePicked: (year, month, day, hour, minute) => task.setDueDate(year, month, day, hour, minute)

    CreateTaskController {
        id: task
        roomId: dialog.roomId
        initialText: dialog.initialText
        consentHost: consentSheets
        onFeedback: (text, durationMs, tone) => SnackBar.showTone(dialog.messenger, text, durationMs, tone)
        onSent: {
            dialog.close()
            if (dialog.host)
                SnackBar.showTone(dialog.host, "Đã tạo nhiệm vụ thành công!", 4000, "success")
        }
    }

    // Asked before an encrypted room's message goes to the AI.
    MediaAiSheets { id: consentSheets; visible: false }

    Rectangle {
        objectName: "taskMessageBox"
        visible: task.showsMessage
        Layout.fillWidth: true
        implicitHeight: messageColumn.implicitHeight + 16
        radius: 10
        color: Theme.isDark ? "#1E293B" : "#F1F5F9"
        Column {
            id: messageColumn
            x: 10
            y: 8
            width: parent.width - 20
            spacing: 2
            Text { text: "💬 Nội dung tin nhắn:"; font: Theme.labelMedium; color: Theme.textSecondary }
            Text {
                objectName: "taskMessageText"
                width: parent.width
                text: dialog.initialText.trim()
                textFormat: Text.PlainText
                maximumLineCount: 2
                wrapMode: Text.Wrap
                elide: Text.ElideRight
                font: Theme.bodyMedium
                color: Theme.textPrimary
            }
        }
    }
    MessageDialogButton {
        objectName: "taskAiButton"
        visible: task.showsMessage
        Layout.fillWidth: true
        enabled: !task.analyzing
        text: task.analyzing ? "AI đang phân tích & điền thông tin..." : "✨ Nhờ AI điền thông tin tự động"
        onClicked: task.analyzeWithAi()
    }
    Text { text: "Tiêu đề nhiệm vụ / cuộc họp *"; font: Theme.labelLarge; color: Theme.textSecondary }
    ChatTextField {
        objectName: "taskTitleField"
        Layout.fillWidth: true
        placeholderText: "VD: Nộp báo cáo quý 4, Họp rà soát tiến độ..."
        text: task.title
        onTextEdited: task.title = text
    }
    Text { text: "Mô tả chi tiết (Tùy chọn)"; font: Theme.labelLarge; color: Theme.textSecondary }
    ChatTextArea {
        objectName: "taskDescriptionField"
        Layout.fillWidth: true
        Layout.preferredHeight: 56
        wrapMode: TextEdit.Wrap
        placeholderText: "Nội dung công việc, tài liệu cần chuẩn bị..."
        text: task.description
        onTextChanged: if (text !== task.description) task.description = text
    }
    Text { text: "Thời hạn / Giờ họp:"; font: Theme.labelLarge; color: Theme.textSecondary }
    ComposeDateRow {
        Layout.fillWidth: true
        hasValue: task.hasDueDate
        valueText: task.dueText
        emptyText: "Chọn ngày giờ hạn chót (chạm để chọn)..."
        onPickRequested: dialog.pickDate(task.duePicker())
        onClearRequested: task.clearDueDate()
    }
    Flow {
        Layout.fillWidth: true
        spacing: 6
        Repeater {
            model: ["Hôm nay 17h", "Ngày mai 9h", "Ngày mai 17h", "Thứ Hai tới"]
            delegate: MessageDialogButton {
                required property string modelData
                required property int index
                objectName: "taskQuickDue_" + index
                text: modelData
                flat: true
                onClicked: task.setQuickDue(index)
            }
        }
    }
    Text { text: "Nhắc trước hạn:"; font: Theme.labelLarge; color: Theme.textSecondary }
    Flow {
        Layout.fillWidth: true
        spacing: 6
        Repeater {
            model: task.reminderChoices
            delegate: MessageDialogButton {
                required property var modelData
                objectName: "taskReminder_" + modelData.minutes
                text: modelData.label
                checkable: true
                checked: task.reminderMinutes === modelData.minutes
                highlighted: checked
                onClicked: {
                    task.reminderMinutes = modelData.minutes
                    checked = Qt.binding(() => task.reminderMinutes === modelData.minutes)
                }
            }
        }
    }
    Text { text: "Mức độ ưu tiên:"; font: Theme.labelLarge; color: Theme.textSecondary }
    RowLayout {
        Layout.fillWidth: true
        spacing: 0
        Repeater {
            model: ["Thấp", "Trung bình", "Gấp / Cao"]
            delegate: MessageDialogButton {
                required property string modelData
                required property int index
                objectName: "taskPriority_" + index
                Layout.fillWidth: true
                text: modelData
                checkable: true
                checked: task.priority === index
                highlighted: checked
                onClicked: {
                    task.priority = index
                    checked = Qt.binding(() => task.priority === index)
                }
            }
        }
    }
    Text { text: "Người thực hiện (Giao cho ai?)"; font: Theme.labelLarge; color: Theme.textSecondary }
    ChatTextField {
        objectName: "taskAssigneeField"
        Layout.fillWidth: true
        leftPadding: 32
        placeholderText: "VD: Cả nhóm, Nguyễn Văn An, @user:server..."
        text: task.assignee
        onTextEdited: task.assignee = text
        VeskaIcon { x: 8; anchors.verticalCenter: parent.verticalCenter; name: "person"; width: 18; height: 18; color: Theme.textSecondary }
    }
}
