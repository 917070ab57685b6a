import QtQuick
import Tessaly.App
import Tessaly.Widgets

// A queued upload of this room, at the bottom of the list until its message arrives.
Item {
    id: row
    required property string rowKey
    required property string fileName
    required property string pendingStatus
    required property bool pendingFailed
    signal retryRequested(string rowKey)
    signal cancelRequested(string rowKey)
    implicitHeight: card.height + 8

    Rectangle {
        id: card
        anchors.right: parent.right
        width: Math.min(parent.width * 0.7, 320)
        height: column.implicitHeight + 16
        radius: 12
        color: Theme.surface
        border.color: row.pendingFailed ? Theme.error : Theme.border
        Column {
            id: column
            anchors.fill: parent
            anchors.margins: 8
            spacing: 4
            Text {
                width: parent.width
                text: row.fileName
                elide: Text.ElideMiddle
                color: Theme.textPrimary
                font: Theme.bodyMedium
            }
            Text {
                objectName: "pendingStatusText"
                width: parent.width
                text: row.pendingStatus
                color: row.pendingFailed ? Theme.error : Theme.textSecondary
                font: Theme.bodySmall
            }
            Row {
                spacing: 12
                Text {
                    visible: row.pendingFailed
                    text: "Thử lại"
                    color: Theme.primary
                    font: Theme.labelMedium
                    TapHandler { onTapped: row.retryRequested(row.rowKey) }
                }
                Text {
                    text: "Hủy"
                    color: Theme.textSecondary
                    font: Theme.labelMedium
                    TapHandler { onTapped: row.cancelRequested(row.rowKey) }
                }
            }
        }
    }
}
