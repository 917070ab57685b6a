import QtQuick
import QtQuick.Controls
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Chat

// A media message still on its way up: the local picture (or the kind's
// icon), the stage in words, the progress and the retry and cancel buttons.
// It draws the upload job's snapshot as it is given.
Item {
    id: bubble
    objectName: "pendingMediaBubble"

    required property string rowKey
    // The pending row's map: stage, kind, inFlight, failed, canRetry,
    // canCancel, statusText, aspectRatio and progress (-1 when unknown).
    property var pending: ({})
    // The picture of a view that keeps its own previews; the room screens'
    // store is asked by the row key otherwise.
    property string previewSource: ""

    signal retryRequested(string rowKey)
    signal cancelRequested(string rowKey)

    readonly property bool failed: pending.failed === true
    readonly property bool inFlight: pending.inFlight === true
    readonly property string kind: pending.kind || "file"

    implicitHeight: card.height + 8

    Rectangle {
        id: card
        objectName: "pendingMediaCard"
        anchors.right: parent.right
        width: Math.min(parent.width, 280)
        height: column.height
        radius: 12
        color: Theme.surface
        border.color: bubble.failed ? Theme.error : Theme.border
        border.width: bubble.failed ? 1.5 : 1
        Column {
            id: column
            width: parent.width
            bottomPadding: 4
            Item {
                id: frame
                objectName: "pendingMediaFrame"
                width: parent.width
                height: width / (bubble.pending.aspectRatio || 1.33)
                Rectangle {
                    anchors.fill: parent
                    anchors.margins: 1
                    radius: 11
                    color: Theme.isDark ? Qt.rgba(1, 1, 1, 0.06) : "#E2E8F0"
                    // Only the top corners are round.
                    Rectangle {
                        anchors.bottom: parent.bottom
                        width: parent.width
                        height: parent.radius
                        color: parent.color
                    }
                }
                ChatMediaImage {
                    id: preview
                    objectName: "pendingMediaPreview"
                    anchors.fill: parent
                    anchors.margins: 1
                    visible: bubble.previewSource === ""
                    pendingRowKey: bubble.kind === "image" && bubble.previewSource === "" ? bubble.rowKey : ""
                    fillMode: ChatMediaImage.Cover
                    topLeftRadius: 11
                    topRightRadius: 11
                    bottomLeftRadius: 0
                    bottomRightRadius: 0
                    decodeWidth: 560
                }
                Image {
                    id: ownPreview
                    objectName: "pendingMediaOwnPreview"
                    anchors.fill: parent
                    anchors.margins: 1
                    visible: bubble.previewSource !== ""
                    source: bubble.previewSource
                    sourceSize.width: 560
                    fillMode: Image.PreserveAspectCrop
                    asynchronous: true
                }
                VeskaIcon {
                    objectName: "pendingMediaKindIcon"
                    anchors.centerIn: parent
                    visible: bubble.previewSource !== "" ? ownPreview.status !== Image.Ready : preview.pictureSize.width === 0
                    width: 48
                    height: 48
                    name: bubble.kind === "image" ? "image" : bubble.kind === "video" ? "videocam"
                        : bubble.kind === "audio" ? "music_note" : "insert_drive_file"
                    color: Theme.isDark ? Qt.rgba(1, 1, 1, 0.4) : "#94A3B8"
                }
                Rectangle {
                    objectName: "pendingMediaVeil"
                    anchors.fill: parent
                    anchors.margins: 1
                    visible: bubble.inFlight
                    radius: 11
                    color: Qt.rgba(0, 0, 0, 0.25)
                }
            }
            Row {
                x: 10
                width: parent.width - 20
                topPadding: 8
                bottomPadding: 6
                spacing: 6
                VeskaIcon {
                    width: 14
                    height: 14
                    name: bubble.failed ? "error_outline" : "schedule"
                    color: bubble.failed ? Theme.error : Theme.textSecondary
                }
                Text {
                    objectName: "pendingMediaStatus"
                    width: parent.width - 20
                    text: bubble.pending.statusText || ""
                    textFormat: Text.PlainText
                    maximumLineCount: 2
                    wrapMode: Text.Wrap
                    elide: Text.ElideRight
                    font: Theme.bodySmall
                    color: bubble.failed ? Theme.error : Theme.textSecondary
                }
            }
            ProgressBar {
                objectName: "pendingMediaProgress"
                x: 10
                width: parent.width - 20
                height: 3
                visible: bubble.inFlight
                from: 0
                to: 1
                value: Math.max(0, bubble.pending.progress === undefined ? -1 : bubble.pending.progress)
                indeterminate: bubble.pending.progress === undefined || bubble.pending.progress < 0
            }
            Row {
                objectName: "pendingMediaActions"
                visible: bubble.pending.canRetry === true || bubble.pending.canCancel === true
                x: 10
                height: visible ? implicitHeight : 0
                topPadding: 6
                bottomPadding: 8
                spacing: 8
                Button {
                    objectName: "pendingMediaRetry"
                    visible: bubble.pending.canRetry === true
                    text: "Thử lại"
                    flat: true
                    onClicked: bubble.retryRequested(bubble.rowKey)
                }
                Button {
                    objectName: "pendingMediaCancel"
                    visible: bubble.pending.canCancel === true
                    text: bubble.pending.stage === "failed" ? "Xoá" : "Huỷ"
                    flat: true
                    palette.buttonText: Theme.error
                    onClicked: bubble.cancelRequested(bubble.rowKey)
                }
            }
        }
    }
}
