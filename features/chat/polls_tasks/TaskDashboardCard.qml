import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Chat

// One task on the dashboard: status button, title, priority, deadline,
// assignee and notes, with a note, a reminder and the way to its room.
Rectangle {
    id: card
    required property var modelData
    required property int index

    signal statusRequested(string key)
    signal noteRequested(string key)
    signal remindRequested(string key)
    signal roomRequested(string roomId)

    objectName: "taskDashboardCard_" + index
    implicitHeight: column.implicitHeight + 20
    radius: 12
    color: Theme.surface
    border.color: modelData.tone === "completed" ? "#10B981" : modelData.tone === "overdue" ? "#EF4444" : Theme.border

    ColumnLayout {
        id: column
        x: 10
        y: 10
        width: parent.width - 20
        spacing: 6
        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            ToolButton {
                objectName: "taskDashboardStatus"
                implicitWidth: 32
                implicitHeight: 32
                contentItem: VeskaIcon {
                    name: card.modelData.completed ? "check_circle" : "remove_circle_outline"
                    color: card.modelData.completed ? "#10B981" : Theme.textTertiary
                }
                onClicked: card.statusRequested(card.modelData.key)
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                Text {
                    objectName: "taskDashboardTitle"
                    Layout.fillWidth: true
                    text: card.modelData.title
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font.family: Theme.fontFamily
                    font.pixelSize: 15
                    font.bold: true
                    font.strikeout: card.modelData.completed
                    color: card.modelData.completed ? Theme.textTertiary : Theme.textPrimary
                }
                Text {
                    visible: card.modelData.description.length > 0
                    Layout.fillWidth: true
                    text: card.modelData.description
                    textFormat: Text.PlainText
                    maximumLineCount: 2
                    wrapMode: Text.Wrap
                    elide: Text.ElideRight
                    font: Theme.bodySmall
                    color: Theme.textSecondary
                }
            }
            PollChip { objectName: "taskDashboardPriority"; text: card.modelData.priorityLabel; tint: card.modelData.priorityColor }
        }
        Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: Theme.border }
        RowLayout {
            Layout.fillWidth: true
            spacing: 6
            VeskaIcon { name: "schedule"; width: 14; height: 14; color: Theme.textSecondary }
            Text {
                objectName: "taskDashboardDeadline"
                text: card.modelData.deadlineText
                textFormat: Text.PlainText
                font: Theme.bodySmall
                color: card.modelData.overdue ? "#EF4444" : Theme.textSecondary
            }
            Text {
                visible: card.modelData.assigneeName.length > 0
                objectName: "taskDashboardAssignee"
                text: "•  👤 " + card.modelData.assigneeName
                textFormat: Text.PlainText
                elide: Text.ElideRight
                Layout.maximumWidth: 180
                font: Theme.bodySmall
                color: Theme.textSecondary
            }
            Text {
                visible: card.modelData.noteCount > 0
                text: "•  📝 " + card.modelData.noteCount
                textFormat: Text.PlainText
                font: Theme.bodySmall
                color: Theme.textSecondary
            }
            Item { Layout.fillWidth: true; implicitHeight: 1 }
            ToolButton {
                objectName: "taskDashboardNote"
                text: "📝"
                ToolTip.visible: hovered
                ToolTip.text: "Thêm ghi chú tiến độ"
                onClicked: card.noteRequested(card.modelData.key)
            }
            ToolButton {
                objectName: "taskDashboardRemind"
                visible: !card.modelData.completed
                text: "🔔"
                ToolTip.visible: hovered
                ToolTip.text: "Nhắc việc"
                onClicked: card.remindRequested(card.modelData.key)
            }
            MessageDialogButton {
                objectName: "taskDashboardRoom"
                visible: card.modelData.roomId.length > 0
                text: "Vào phòng"
                flat: true
                onClicked: card.roomRequested(card.modelData.roomId)
            }
        }
    }
}
