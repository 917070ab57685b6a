import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Chat

// A task message: priority, status, title, description, deadline, assignee,
// progress notes and creator, with complete or reopen, a note and a reminder.
Rectangle {
    id: card
    objectName: "taskBubbleCard"

    property string roomId
    property string eventId
    property string taskJson
    property bool notesExpanded: false
    readonly property TaskCardController controller: task

    implicitWidth: 360
    implicitHeight: column.implicitHeight + 24
    radius: 14
    color: Theme.surface
    border.width: task.completed || task.overdue ? 1.5 : 1
    border.color: task.completed ? "#10B981" : task.overdue ? "#EF4444" : Theme.border

    TaskCardController {
        id: task
        roomId: card.roomId
        eventId: card.eventId
        taskJson: card.taskJson
        onFeedback: (text, durationMs, tone) => SnackBar.showTone(card, text, durationMs, tone)
    }

    ColumnLayout {
        id: column
        x: 12
        y: 12
        width: parent.width - 24
        spacing: 6

        RowLayout {
            Layout.fillWidth: true
            spacing: 6
            PollChip { text: "Nhiệm vụ"; icon: "task_alt"; tint: Theme.primary }
            PollChip {
                objectName: "taskPriority"
                Layout.maximumWidth: 140
                text: task.priorityLabel
                tint: task.priorityColor
            }
            Item { Layout.fillWidth: true; implicitHeight: 1 }
            PollChip {
                objectName: "taskDoneBadge"
                visible: task.completed
                icon: "check_circle"
                text: "Đã xong"
                tint: "#10B981"
            }
            PollChip {
                objectName: "taskOverdueBadge"
                visible: task.overdue
                icon: "warning"
                text: "Quá hạn"
                tint: "#EF4444"
            }
        }
        Text {
            objectName: "taskTitle"
            Layout.fillWidth: true
            text: task.title
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.family: Theme.fontFamily
            font.pixelSize: 15
            font.bold: true
            font.strikeout: task.completed
            color: task.completed ? Theme.textTertiary : Theme.textPrimary
        }
        Text {
            objectName: "taskDescription"
            visible: task.description.length > 0
            Layout.fillWidth: true
            text: task.description
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: Theme.bodyMedium
            color: Theme.textSecondary
        }
        Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: Theme.border }
        RowLayout {
            Layout.fillWidth: true
            spacing: 6
            VeskaIcon { name: "schedule"; width: 16; height: 16; color: task.overdue ? "#EF4444" : Theme.textSecondary }
            Text {
                objectName: "taskDeadline"
                Layout.fillWidth: true
                text: "Hạn chót: " + task.deadlineText
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font: Theme.bodySmall
                color: task.completed ? "#10B981" : task.overdue ? "#EF4444" : Theme.textPrimary
            }
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 6
            VeskaIcon { name: "person"; width: 16; height: 16; color: Theme.textSecondary }
            Text {
                objectName: "taskAssignee"
                Layout.fillWidth: true
                text: task.assigneeText
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font: Theme.bodySmall
                color: Theme.textPrimary
            }
        }
        RowLayout {
            objectName: "taskNotesToggle"
            visible: task.noteLines.length > 0
            Layout.fillWidth: true
            spacing: 6
            VeskaIcon { name: "notes"; width: 16; height: 16; color: Theme.textSecondary }
            Text {
                objectName: "taskNotesLabel"
                Layout.fillWidth: true
                text: task.noteLines.length + " ghi chú tiến độ"
                textFormat: Text.PlainText
                font: Theme.bodySmall
                color: Theme.accentText
            }
            VeskaIcon { name: card.notesExpanded ? "expand_less" : "expand_more"; width: 16; height: 16; color: Theme.textSecondary }
            TapHandler { onTapped: card.notesExpanded = !card.notesExpanded }
        }
        Rectangle {
            objectName: "taskNotesBox"
            visible: card.notesExpanded && task.noteLines.length > 0
            Layout.fillWidth: true
            implicitHeight: notes.implicitHeight + 12
            radius: 8
            color: Theme.isDark ? "#1E293B" : "#F8FAFC"
            Column {
                id: notes
                x: 8
                y: 6
                width: parent.width - 16
                spacing: 4
                Repeater {
                    model: task.noteLines
                    delegate: Text {
                        required property string modelData
                        width: notes.width
                        textFormat: Text.StyledText // sanitised: the controller escapes authors and notes
                        text: modelData
                        wrapMode: Text.Wrap
                        font: Theme.bodySmall
                        color: Theme.textPrimary
                    }
                }
            }
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 6
            MessageDialogButton {
                objectName: "taskNoteButton"
                flat: true
                text: "📝 Ghi chú"
                onClicked: noteDialog.ask()
            }
            MessageDialogButton {
                objectName: "taskRemindButton"
                visible: !task.completed
                flat: true
                text: "🔔 Nhắc việc"
                palette.buttonText: "#F59E0B"
                onClicked: task.remind()
            }
        }
        MessageDialogButton {
            objectName: "taskStatusButton"
            Layout.fillWidth: true
            enabled: !task.updating
            highlighted: !task.completed
            text: task.updating ? "" : task.completed ? "↻ Mở lại nhiệm vụ" : "✓ Đánh dấu đã hoàn thành"
            fill: "#10B981"
            palette.buttonText: task.completed ? "#10B981" : "white"
            BusyIndicator {
                anchors.centerIn: parent
                width: 18
                height: 18
                visible: task.updating
                running: visible
            }
            onClicked: task.toggleStatus()
        }
        Text {
            objectName: "taskCreator"
            Layout.alignment: Qt.AlignRight
            text: task.creatorLine
            textFormat: Text.PlainText
            font.family: Theme.fontFamily
            font.pixelSize: 11
            font.italic: true
            color: Theme.textSecondary
        }
    }

    TaskNoteDialog {
        id: noteDialog
        save: note => task.saveNote(note)
    }
}
