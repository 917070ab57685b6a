import QtQuick
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Chat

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
    // A queued image shows its picture until its message arrives.
    readonly property string previewSource: PendingUploadPreviews.revision >= 0
                                            ? PendingUploadPreviews.sourceFor(row.rowKey) : ""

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
            Image {
                objectName: "pendingPreviewImage"
                visible: status === Image.Ready
                width: parent.width
                height: visible && sourceSize.width > 0
                        ? Math.min(width * sourceSize.height / sourceSize.width, 240) : 0
                source: row.previewSource
                fillMode: Image.PreserveAspectCrop
                clip: true
                asynchronous: true
            }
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
