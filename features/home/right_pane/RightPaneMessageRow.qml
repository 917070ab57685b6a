import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Chat
import Tessaly.Home

// One message of the pane's open thread (the root or a reply): avatar,
// name, account status, send mark and time, the picture, file chip or text,
// and the reactions. Hovering tints it and shows the quick toolbar; a
// secondary click anywhere opens the message menu at the row.
Item {
    id: row

    required property var message
    required property PaneThreads threads
    property bool isRoot: false

    signal menuRequested(Item anchor, string eventId)
    signal reactionToggled(string eventId, string key)
    signal replyRequested(string eventId)
    signal attachmentRequested(string eventId, string fileName)
    signal retryRequested(string eventId)
    // Tells when a retry of a failed own reply ended.
    property ChatBubbleActions retries

    readonly property bool hovering: hover.hovered
    objectName: isRoot ? "paneRootRow" : "paneReply_" + (message.eventId || "")
    implicitHeight: body.implicitHeight + 12

    Rectangle {
        anchors.fill: parent
        visible: row.hovering
        color: Theme.isDark ? Qt.rgba(1, 1, 1, 0.04) : Qt.rgba(0, 0, 0, 0.025)
    }
    HoverHandler { id: hover }
    TapHandler {
        acceptedButtons: Qt.RightButton
        onTapped: row.menuRequested(row, row.message.eventId)
    }

    RowLayout {
        id: body
        x: 12
        y: 6
        width: parent.width - 24
        spacing: 10
        VeskaAvatar { Layout.alignment: Qt.AlignTop; size: 32; name: row.message.senderName || ""; avatarUrl: row.message.senderAvatar || "" }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 4
            RowLayout {
                Layout.fillWidth: true
                spacing: 6
                Text {
                    objectName: "paneMessageSender"
                    Layout.fillWidth: true
                    text: row.message.senderName || ""
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font.family: Theme.fontFamily
                    font.pixelSize: 13
                    font.bold: true
                    color: row.threads.userColor(row.message.senderName || "", Theme.accentText)
                }
                SenderAccountStatusBadge { label: row.message.senderStatus || "" }
                MessageSendState {
                    id: sendMark
                    visible: !row.isRoot && row.message.isMe === true
                    status: row.message.status || "synced"
                    isSeen: row.message.seen === true
                    canRetry: row.message.canRetry === true
                    failureReason: row.message.sendFailure || ""
                    onRetryRequested: row.retryRequested(row.message.eventId)
                    Connections {
                        target: row.retries
                        function onRetryFinished(eventId, sent) {
                            if (eventId === row.message.eventId)
                                sendMark.retryEnded(sent)
                        }
                    }
                }
                Text { objectName: "paneMessageTime"; text: row.message.timeText || ""; textFormat: Text.PlainText; font: Theme.labelSmall; color: Theme.textTertiary }
            }
            MatrixImageWidget {
                visible: row.message.kind === "image"
                roomId: row.threads.roomId
                eventId: row.message.kind === "image" ? row.message.eventId : ""
                fileName: row.message.fileName || ""
                mediaWidth: row.message.mediaWidth
                mediaHeight: row.message.mediaHeight
                maxWidth: 240
                maxHeight: 200
                borderRadius: 10
            }
            Rectangle {
                objectName: "paneFileChip"
                visible: row.message.kind === "file"
                Layout.maximumWidth: 260
                implicitWidth: fileRow.implicitWidth + 20
                implicitHeight: 40
                radius: 10
                color: Theme.isDark ? "#1E293B" : "#F1F5F9"
                border.color: Theme.border
                RowLayout {
                    id: fileRow
                    anchors.fill: parent
                    anchors.leftMargin: 10
                    anchors.rightMargin: 10
                    spacing: 8
                    VeskaIcon { name: row.message.mediaIcon || "insert_drive_file"; width: 20; height: 20; color: Theme.primary }
                    Text {
                        Layout.fillWidth: true
                        text: row.message.fileName || ""
                        textFormat: Text.PlainText
                        elide: Text.ElideMiddle
                        maximumLineCount: 1
                        font: Theme.bodySmall
                        color: Theme.textPrimary
                    }
                    VeskaIcon { name: "download"; width: 18; height: 18; color: Theme.textSecondary }
                }
                TapHandler { onTapped: row.attachmentRequested(row.message.eventId, row.message.fileName) }
            }
            VeskaMentionText {
                objectName: "paneMessageText"
                visible: text.length > 0
                Layout.fillWidth: true
                text: row.message.text || ""
                roomId: row.threads.roomId
                isOwnMessage: row.message.isMe === true
                selectable: true
                onSecondaryClicked: row.menuRequested(row, row.message.eventId)
            }
            SendFailureLine {
                Layout.fillWidth: true
                // The root's mark is not shown here either.
                status: row.isRoot ? "" : (row.message.status || "synced")
                reason: row.message.sendFailure || ""
                retrying: sendMark.retrying
                onBubble: false
            }
            RightPaneReactionChips {
                Layout.fillWidth: true
                reactions: row.message.reactions || []
                onToggled: key => row.reactionToggled(row.message.eventId, key)
            }
        }
    }

    Rectangle {
        objectName: "paneHoverToolbar"
        // Nothing reacts to or answers a message the server never took; the bar would hide its retry.
        visible: row.hovering && row.message.status !== "error"
        z: 2
        anchors.right: parent.right
        anchors.rightMargin: 8
        y: -6
        implicitWidth: tools.implicitWidth + 8
        implicitHeight: 30
        radius: 8
        color: Theme.surface
        border.color: Theme.border
        Row {
            id: tools
            anchors.centerIn: parent
            spacing: 0
            ToolButton { text: "👍"; implicitWidth: 28; implicitHeight: 28; padding: 0; onClicked: row.reactionToggled(row.message.eventId, "👍") }
            ToolButton { text: "❤️"; implicitWidth: 28; implicitHeight: 28; padding: 0; onClicked: row.reactionToggled(row.message.eventId, "❤️") }
            ToolButton {
                objectName: "paneHoverReply"
                implicitWidth: 28
                implicitHeight: 28
                contentItem: VeskaIcon { name: "reply"; width: 16; height: 16; color: Theme.textSecondary }
                ToolTip.visible: hovered
                ToolTip.text: "Trích dẫn trả lời"
                onClicked: row.replyRequested(row.message.eventId)
            }
            ToolButton {
                id: more
                objectName: "paneHoverMore"
                implicitWidth: 28
                implicitHeight: 28
                contentItem: VeskaIcon { name: "more_horiz"; width: 16; height: 16; color: Theme.textSecondary }
                ToolTip.visible: hovered
                ToolTip.text: "Thao tác khác"
                onClicked: row.menuRequested(more, row.message.eventId)
            }
        }
    }
}
