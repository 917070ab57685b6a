import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Chat

// One reply of a thread: avatar and name on the first of a group, the quote,
// the picture or attachment card, the text, time, send mark and reactions.
Item {
    id: row
    required property var modelData
    required property int index
    property string roomId
    property string highlightQuery
    // Retries a failed own reply; tells when the retry ended.
    property ChatBubbleActions retries

    signal longPressed(string eventId)
    signal replyRequested(string eventId)
    signal reactionToggled(string eventId, string key)
    signal profileRequested(string userId, string name, string avatar)
    signal attachmentRequested(string eventId, string fileName)
    signal retryRequested(string eventId)

    readonly property bool isMe: modelData.isMe === true
    readonly property bool notice: modelData.kind === "notice"
    readonly property real bubbleMax: Math.min(width * 0.78, 420)

    objectName: "threadReply_" + modelData.eventId
    height: (notice ? noticePill.height : line.height) + (modelData.lastInGroup ? 12 : 4)

    Rectangle {
        objectName: "threadReplyHighlight"
        visible: row.modelData.highlighted === true
        anchors.fill: parent
        radius: 12
        color: Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, 0.18)
    }
    Rectangle {
        id: noticePill
        visible: row.notice
        anchors.horizontalCenter: parent.horizontalCenter
        width: noticeText.implicitWidth + 20
        height: row.notice ? noticeText.implicitHeight + 8 : 0
        radius: height / 2
        color: Theme.isDark ? "#1E293B" : "#E2E8F0"
        Text {
            id: noticeText
            anchors.centerIn: parent
            text: row.notice ? row.modelData.text : ""
            textFormat: Text.PlainText
            font.family: Theme.fontFamily
            font.pixelSize: 12
            font.italic: true
            color: Theme.textSecondary
        }
    }
    Row {
        id: line
        visible: !row.notice
        x: row.isMe ? row.width - width : 0
        spacing: 8
        layoutDirection: row.isMe ? Qt.RightToLeft : Qt.LeftToRight
        Item {
            visible: !row.isMe
            width: 28
            height: 28
            VeskaAvatar {
                objectName: "threadReplyAvatar"
                visible: row.modelData.firstInGroup === true
                size: 28
                name: row.modelData.senderName
                avatarUrl: row.modelData.senderAvatar
                TapHandler { onTapped: row.profileRequested(row.modelData.senderId, row.modelData.senderName, row.modelData.senderAvatar) }
            }
        }
        BubbleFrame {
            id: bubble
            objectName: "threadReplyBubble"
            // The text's own width counts: the column only knows its children's current widths.
            width: Math.min(row.bubbleMax, Math.max(content.implicitWidth, replyText.visible ? replyText.implicitWidth : 0, 60) + 20)
            height: content.implicitHeight + 16
            corners: [16, 16, row.isMe ? 16 : 4, row.isMe ? 4 : 16]
            fill: row.isMe ? Theme.primary : (Theme.isDark ? "#1E293B" : "#F1F5F9")
            borderWidth: 0
            Column {
                id: content
                x: 10
                y: 8
                width: bubble.width - 20
                spacing: 4
                Row {
                    visible: !row.isMe && row.modelData.firstInGroup === true
                    spacing: 6
                    Text {
                        objectName: "threadReplySender"
                        text: row.modelData.senderName
                        textFormat: Text.PlainText
                        font.family: Theme.fontFamily
                        font.pixelSize: 12
                        font.bold: true
                        color: Theme.accentText
                    }
                    SenderAccountStatusBadge { label: row.modelData.senderStatus || "" }
                }
                Rectangle {
                    objectName: "threadReplyQuote"
                    visible: row.modelData.quote.shown === true
                    width: parent.width
                    height: visible ? quoteColumn.implicitHeight + 8 : 0
                    radius: 6
                    color: Qt.rgba(0, 0, 0, row.isMe ? 0.15 : 0.05)
                    Rectangle { width: 3; height: parent.height; radius: 1.5; color: row.isMe ? "white" : Theme.primary }
                    Column {
                        id: quoteColumn
                        x: 10
                        y: 4
                        width: parent.width - 14 - (quoteThumb.visible ? 38 : 0)
                        Text {
                            objectName: "threadReplyQuoteSender"
                            width: parent.width
                            text: "↩ " + (row.modelData.quote.senderName || "")
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            font.family: Theme.fontFamily
                            font.pixelSize: 11
                            font.bold: true
                            color: row.isMe ? "white" : Theme.accentText
                        }
                        Text {
                            objectName: "threadReplyQuoteText"
                            width: parent.width
                            text: row.modelData.quote.text || ""
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            font.family: Theme.fontFamily
                            font.pixelSize: 11
                            color: row.isMe ? Qt.rgba(1, 1, 1, 0.85) : Theme.textSecondary
                        }
                    }
                    ReplyMediaThumbnail {
                        id: quoteThumb
                        visible: row.modelData.quote.isMedia === true
                        anchors.right: parent.right
                        anchors.rightMargin: 4
                        anchors.verticalCenter: parent.verticalCenter
                        size: 32
                        roomId: row.roomId
                        eventId: row.modelData.quote.target || ""
                    }
                    TapHandler { onTapped: row.replyRequested(row.modelData.quote.target || "") }
                }
                Loader {
                    active: row.modelData.kind === "image"
                    visible: active
                    sourceComponent: MatrixImageWidget {
                        roomId: row.roomId
                        eventId: row.modelData.eventId
                        fileName: row.modelData.fileName
                        maxWidth: 280
                        maxHeight: 240
                        borderRadius: 8
                    }
                }
                Rectangle {
                    objectName: "threadAttachmentCard"
                    visible: row.modelData.kind === "attachment"
                    width: Math.min(parent.width, 260)
                    height: visible ? 48 : 0
                    radius: 8
                    color: Qt.rgba(0, 0, 0, row.isMe ? 0.15 : 0.05)
                    RowLayout {
                        anchors.fill: parent
                        anchors.margins: 8
                        spacing: 8
                        VeskaIcon { name: row.modelData.attachmentIcon; width: 24; height: 24; color: row.isMe ? "white" : Theme.primary }
                        Column {
                            Layout.fillWidth: true
                            Text {
                                objectName: "threadAttachmentName"
                                width: parent.width
                                text: row.modelData.fileName
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                font.family: Theme.fontFamily
                                font.pixelSize: 13
                                font.bold: true
                                color: row.isMe ? "white" : Theme.textPrimary
                            }
                            Text {
                                visible: text !== ""
                                text: row.modelData.sizeText
                                textFormat: Text.PlainText
                                font.pixelSize: 11
                                color: row.isMe ? Qt.rgba(1, 1, 1, 0.8) : Theme.textSecondary
                            }
                        }
                        VeskaIcon { name: "download"; width: 20; height: 20; color: row.isMe ? "white" : Theme.textSecondary }
                    }
                    TapHandler { onTapped: row.attachmentRequested(row.modelData.eventId, row.modelData.fileName) }
                }
                VeskaMentionText {
                    id: replyText
                    objectName: "threadReplyText"
                    visible: text !== ""
                    width: Math.min(implicitWidth, content.width)
                    text: row.modelData.text
                    roomId: row.roomId
                    isOwnMessage: row.isMe
                    highlightQuery: row.modelData.highlighted === true ? row.highlightQuery : ""
                }
                // The edit stays unapplied: who wrote it is proven less than the reply.
                Text {
                    objectName: "threadEditNotConfirmedLine"
                    visible: row.modelData.editNotConfirmed === true
                    width: Math.min(implicitWidth, content.width)
                    text: L10n.editNotConfirmed
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font.family: Theme.fontFamily
                    font.pixelSize: 10
                    font.italic: true
                    color: row.isMe ? Qt.rgba(1, 1, 1, 0.85) : "#F59E0B"
                }
                SendFailureLine {
                    width: Math.min(implicitWidth, content.width)
                    status: row.modelData.status
                    reason: row.modelData.sendFailure || ""
                    retrying: sendMark.retrying
                }
                Row {
                    spacing: 6
                    Text {
                        objectName: "threadReplyTime"
                        anchors.verticalCenter: parent.verticalCenter
                        text: row.modelData.timeText
                        textFormat: Text.PlainText
                        font.pixelSize: 10
                        color: row.isMe ? Qt.rgba(1, 1, 1, 0.75) : Theme.textTertiary
                    }
                    MessageSendState {
                        id: sendMark
                        visible: row.isMe
                        anchors.verticalCenter: parent.verticalCenter
                        status: row.modelData.status
                        isSeen: row.modelData.seen === true
                        canRetry: row.modelData.canRetry === true
                        failureReason: row.modelData.sendFailure || ""
                        tint: Qt.rgba(1, 1, 1, 0.8)
                        onRetryRequested: row.retryRequested(row.modelData.eventId)
                        Connections {
                            target: row.retries
                            function onRetryFinished(eventId, sent) {
                                if (eventId === row.modelData.eventId)
                                    sendMark.retryEnded(sent)
                            }
                        }
                    }
                    Repeater {
                        model: row.modelData.reactions
                        delegate: Rectangle {
                            required property var modelData
                            objectName: "threadReplyReaction"
                            width: reactionText.implicitWidth + 10
                            height: 18
                            radius: 9
                            color: Qt.rgba(0, 0, 0, 0.08)
                            Text {
                                id: reactionText
                                anchors.centerIn: parent
                                text: modelData.label
                                textFormat: Text.PlainText
                                font.pixelSize: 11
                                font.bold: modelData.mine === true
                                color: row.isMe ? "white" : Theme.textPrimary
                            }
                            TapHandler { onTapped: row.reactionToggled(row.modelData.eventId, modelData.key) }
                        }
                    }
                }
            }
            TapHandler {
                acceptedButtons: Qt.LeftButton
                onLongPressed: row.longPressed(row.modelData.eventId)
                onDoubleTapped: row.replyRequested(row.modelData.eventId)
            }
            TapHandler {
                acceptedButtons: Qt.RightButton
                onTapped: row.longPressed(row.modelData.eventId)
            }
        }
    }
}
