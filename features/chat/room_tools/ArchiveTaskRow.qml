import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Chat
import Tessaly.Widgets

// A task of the room archive: ticked off in place, its deadline, assignee
// and notes, and the way back to its message. A message without a parsed
// task shows as an empty row.
Rectangle {
    id: row

    // The archive's task row.
    property var task

    signal toggleRequested()
    signal jumpRequested()

    implicitHeight: task.hasTask ? content.implicitHeight + 16 : 0
    radius: 10
    color: Theme.surface
    border.color: !task.hasTask ? "transparent" : task.completed ? Theme.success : task.overdue ? Theme.error : Theme.border

    RowLayout {
        id: content
        visible: row.task.hasTask
        x: 8
        y: 8
        width: parent.width - 16
        spacing: 8
        ToolButton {
            objectName: "archiveTaskCheck"
            contentItem: VeskaIcon {
                implicitWidth: 22
                implicitHeight: 22
                name: row.task.completed ? "check_circle" : "remove_circle_outline"
                color: row.task.completed ? Theme.success : Theme.textTertiary
            }
            onClicked: row.toggleRequested()
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Text {
                objectName: "archiveTaskTitle"
                Layout.fillWidth: true
                text: row.task.title || ""
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.bold: true
                font.strikeout: !!row.task.completed
                font.family: Theme.fontFamily
                font.pixelSize: 14
                color: row.task.completed ? Theme.textTertiary : Theme.textPrimary
            }
            Text {
                objectName: "archiveTaskDetail"
                Layout.fillWidth: true
                text: "🕒 " + (row.task.deadline || "")
                      + (row.task.assignee ? " • " + row.task.assignee : "")
                      + (row.task.notes > 0 ? " • 📝 " + row.task.notes : "")
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: row.task.overdue ? Theme.error : Theme.textSecondary
                font: Theme.bodySmall
            }
        }
        MessageDialogButton {
            text: "Xem tin"
            onClicked: row.jumpRequested()
        }
    }
}
