import QtQuick
import Tessaly.App
import Tessaly.Widgets

// One message of the list: its separator, then a notice pill, a call row or
// a chat bubble with avatar, sender, time, readers and the swipe to reply.
Item {
    id: row
    required property string rowKey
    required property string eventId
    required property string senderName
    required property string senderAvatar
    required property bool isMe
    required property string body
    required property bool edited
    required property string rowType
    required property string contentKind
    required property bool bigEmoji
    required property bool showTime
    required property bool swipeToReply
    required property real topSpacing
    required property real bottomSpacing
    required property var corners
    required property bool firstInGroup
    required property string separatorText
    required property string timeText
    required property string fullTime
    required property var readers
    required property string repliedSender
    required property string repliedText
    required property string noticeKind
    required property string fileName
    required property string status
    required property int threadReplyCount
    property bool flashed: false
    property bool selected: false

    signal replyRequested(string eventId)
    signal repliedTapped(string eventId)
    signal threadRequested(string eventId)
    signal tapped(string eventId)

    readonly property real bubbleMaxWidth: Math.min(width * 0.72, 560)
    // How far the bubble follows a horizontal drag.
    property real shift: 0

    implicitHeight: content.implicitHeight

    Column {
        id: content
        width: parent.width

        DateSeparatorPill {
            width: parent.width
            visible: row.separatorText.length > 0
            height: visible ? implicitHeight : 0
            text: row.separatorText
        }
        NoticePill {
            width: parent.width
            visible: row.rowType === "notice" && text.length > 0
            text: row.rowType === "notice" ? row.body : ""
            kind: row.noticeKind
            timeText: row.rowType === "notice" ? row.timeText : ""
        }
        Text {
            objectName: "callRowText"
            width: parent.width
            visible: row.rowType === "call"
            height: visible ? implicitHeight + 8 : 0
            horizontalAlignment: Text.AlignHCenter
            // Emoji glyphs are costly to lay out: hidden texts hold none.
            text: visible ? "📞 " + row.body : ""
            color: Theme.textSecondary
            font: Theme.bodySmall
        }
        Item {
            id: bubbleRow
            objectName: "bubbleRow"
            visible: row.rowType === "bubble"
            width: parent.width
            height: visible ? bubbleColumn.implicitHeight + row.topSpacing + row.bottomSpacing : 0

            VeskaIcon {
                objectName: "swipeReplyIcon"
                visible: Math.abs(row.shift) > 4
                opacity: Math.min(1, Math.abs(row.shift) / 42)
                x: row.isMe ? bubbleRow.width - 20 : 4
                anchors.verticalCenter: parent.verticalCenter
                width: 18
                height: 18
                name: "arrow_back"
                color: Theme.primary
            }
            Row {
                id: bubbleLine
                x: (row.isMe ? bubbleRow.width - width : 0) + row.shift
                y: row.topSpacing
                spacing: 6
                layoutDirection: row.isMe ? Qt.RightToLeft : Qt.LeftToRight

                Item {
                    width: row.isMe ? 0 : 32
                    height: 32
                    visible: !row.isMe
                    VeskaAvatar {
                        objectName: "senderAvatar"
                        visible: row.firstInGroup
                        size: 32
                        name: row.senderName
                        avatarUrl: row.senderAvatar
                    }
                }
                Column {
                    id: bubbleColumn
                    spacing: 2
                    Text {
                        objectName: "senderName"
                        visible: !row.isMe && row.firstInGroup
                        text: row.senderName
                        color: Theme.primary
                        font: Theme.labelSmall
                    }
                    Rectangle {
                        id: bubble
                        objectName: "bubble"
                        width: Math.min(bubbleText.implicitWidth, row.bubbleMaxWidth - 40) + 24
                        height: bubbleBody.implicitHeight + 16
                        color: row.flashed ? Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, 0.35)
                             : row.bigEmoji ? "transparent"
                             : row.isMe ? Theme.primary : Theme.surface
                        // The largest corner for the whole bubble; a square patch
                        // rounds each smaller corner.
                        radius: Math.max(row.corners[0], row.corners[1], row.corners[2], row.corners[3])

                        Repeater {
                            model: 4
                            Rectangle {
                                required property int index
                                readonly property real corner: row.corners[index]
                                visible: corner < bubble.radius
                                width: Math.min(bubble.radius, bubble.width / 2)
                                height: Math.min(bubble.radius, bubble.height / 2)
                                x: index % 2 === 0 ? 0 : bubble.width - width
                                y: index < 2 ? 0 : bubble.height - height
                                radius: corner
                                color: bubble.color
                            }
                        }

                        Column {
                            id: bubbleBody
                            x: 12
                            y: 8
                            width: bubble.width - 24
                            spacing: 4
                            Rectangle {
                                objectName: "replyQuote"
                                visible: row.repliedSender.length > 0 || row.repliedText.length > 0
                                width: parent.width
                                height: visible ? quote.implicitHeight + 8 : 0
                                radius: 6
                                color: Qt.rgba(0, 0, 0, 0.08)
                                Text {
                                    id: quote
                                    x: 6
                                    y: 4
                                    width: parent.width - 12
                                    text: visible ? row.repliedSender + ": " + row.repliedText : ""
                                    elide: Text.ElideRight
                                    maximumLineCount: 2
                                    wrapMode: Text.WordWrap
                                    color: row.isMe ? Theme.onPrimary : Theme.textSecondary
                                    font: Theme.bodySmall
                                }
                                TapHandler { onTapped: row.repliedTapped(row.eventId) }
                            }
                            Text {
                                id: bubbleText
                                objectName: "bubbleText"
                                width: Math.min(implicitWidth, row.bubbleMaxWidth - 40)
                                text: row.contentKind === "text" ? row.body
                                    : row.contentKind === "redacted" ? "🚫 Tin nhắn đã bị thu hồi"
                                    : row.contentKind === "undecryptable" ? "🔒 Không thể giải mã tin nhắn này"
                                    : row.contentKind === "image" ? "🖼 " + (row.fileName || row.body)
                                    : row.contentKind === "video" ? "🎬 " + (row.fileName || row.body)
                                    : row.contentKind === "audio" ? "🎵 " + (row.fileName || row.body)
                                    : row.contentKind === "file" ? "📎 " + (row.fileName || row.body)
                                    : row.body
                                textFormat: Text.PlainText
                                wrapMode: Text.Wrap
                                color: row.isMe && !row.bigEmoji ? Theme.onPrimary : Theme.textPrimary
                                font.family: Theme.bodyMedium.family
                                font.pixelSize: row.bigEmoji ? 40 : Theme.bodyMedium.pixelSize
                                font.italic: row.contentKind === "redacted" || row.contentKind === "undecryptable"
                            }
                            Text {
                                objectName: "threadReplies"
                                visible: row.threadReplyCount > 0
                                text: visible ? "💬 " + row.threadReplyCount + " trả lời" : ""
                                color: row.isMe ? Theme.onPrimary : Theme.primary
                                font: Theme.labelSmall
                                TapHandler { onTapped: row.threadRequested(row.eventId) }
                            }
                        }
                        TapHandler { onTapped: row.tapped(row.eventId) }
                    }
                    Row {
                        objectName: "timeLine"
                        visible: row.showTime || row.selected
                        anchors.right: row.isMe ? parent.right : undefined
                        spacing: 4
                        Text {
                            objectName: "timeText"
                            text: (row.selected ? row.fullTime : row.timeText)
                                  + (row.edited ? " • (đã chỉnh sửa)" : "")
                            color: Theme.textTertiary
                            font.pixelSize: 10
                        }
                        Text {
                            visible: row.isMe && row.status === "sending"
                            text: visible ? "🕓" : ""
                            font.pixelSize: 10
                        }
                        Text {
                            visible: row.isMe && row.status === "error"
                            text: visible ? "⚠" : ""
                            color: Theme.error
                            font.pixelSize: 10
                        }
                        Repeater {
                            objectName: "readers"
                            model: row.readers.slice(0, 3)
                            VeskaAvatar {
                                required property var modelData
                                size: 14
                                name: modelData.displayName
                                avatarUrl: modelData.avatarUrl
                            }
                        }
                        Text {
                            visible: row.readers.length > 3
                            text: "+" + (row.readers.length - 3)
                            color: Theme.textTertiary
                            font.pixelSize: 10
                        }
                    }
                }
            }
            DragHandler {
                id: swipe
                objectName: "swipeToReply"
                enabled: row.swipeToReply
                target: null
                yAxis.enabled: false
                onTranslationChanged: row.shift = Math.max(-58, Math.min(58, translation.x * 0.72))
                onActiveChanged: {
                    if (active)
                        return
                    if (Math.abs(row.shift) >= 42)
                        row.replyRequested(row.eventId)
                    springBack.start()
                }
            }
            NumberAnimation {
                id: springBack
                target: row
                property: "shift"
                to: 0
                duration: 180
            }
        }
    }
}
