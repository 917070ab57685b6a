import QtQuick
import QtQuick.Controls
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Social

// One comment of the comments page: the picture, a bubble with the name (and
// the author mark), the "@" + name of whom a reply answers and the plain
// text; under it the time, the reaction and reply buttons and the likes.
Item {
    id: bubble

    required property var comment
    required property var texts

    signal reactRequested()
    signal replyRequested()

    readonly property real avatarSize: comment.isReply ? 30 : 38

    objectName: "social_cmt_" + comment.id
    implicitHeight: Math.max(avatar.height, body.implicitHeight)

    TapHandler {
        acceptedButtons: Qt.LeftButton
        onLongPressed: bubble.replyRequested()
    }

    VeskaAvatar {
        id: avatar
        size: bubble.avatarSize
        avatarUrl: bubble.comment.avatarUrl
        name: bubble.comment.displayName
    }

    Column {
        id: body
        x: bubble.avatarSize + 8
        width: bubble.width - x
        spacing: 4

        Rectangle {
            width: Math.min(body.width, Math.max(nameRow.implicitWidth, content.textImplicitWidth) + 24)
            height: inner.implicitHeight + 16
            radius: 16
            color: Theme.isDark ? "#334155" : "#F1F5F9"
            Column {
                id: inner
                x: 12
                y: 8
                width: parent.width - 24
                spacing: 3
                Row {
                    id: nameRow
                    spacing: 6
                    Text {
                        objectName: "commentAuthor"
                        text: bubble.comment.displayName
                        textFormat: Text.PlainText
                        color: Theme.textPrimary
                        font.family: Theme.fontFamily
                        font.pixelSize: 13
                        font.weight: Font.Bold
                    }
                    Text {
                        objectName: "commentAuthorMark"
                        visible: bubble.comment.isPostAuthor
                        anchors.verticalCenter: parent.verticalCenter
                        text: bubble.texts.authorBadge
                        textFormat: Text.PlainText
                        color: Theme.accentText
                        font.family: Theme.fontFamily
                        font.pixelSize: 11
                        font.weight: Font.DemiBold
                    }
                }
                CommentBodyText {
                    id: content
                    objectName: "commentContent"
                    width: Math.min(textImplicitWidth, body.width - 24)
                    content: bubble.comment.text
                    collapsedLines: bubble.comment.collapsedLines
                    commentId: bubble.comment.id
                    texts: bubble.texts
                }
            }
        }

        Item {
            x: 8
            width: body.width - 8
            height: actions.implicitHeight
            Row {
                id: actions
                spacing: 14
                Text {
                    objectName: "commentTime"
                    text: bubble.comment.timeText
                    textFormat: Text.PlainText
                    color: Theme.textSecondary
                    font.family: Theme.fontFamily
                    font.pixelSize: 12
                }
                Text {
                    objectName: "commentReact"
                    text: bubble.comment.reacted ? bubble.comment.reactionEmoji + " " + bubble.comment.reactionLabel
                                                 : bubble.texts.like
                    textFormat: Text.PlainText
                    color: bubble.comment.reacted ? bubble.comment.reactionColor : Theme.textSecondary
                    font.family: Theme.fontFamily
                    font.pixelSize: 12
                    font.weight: Font.DemiBold
                    TapHandler {
                        onTapped: bubble.reactRequested()
                        onLongPressed: bubble.reactRequested()
                    }
                }
                Text {
                    objectName: "commentReply"
                    text: bubble.texts.reply
                    textFormat: Text.PlainText
                    color: Theme.textSecondary
                    font.family: Theme.fontFamily
                    font.pixelSize: 12
                    font.weight: Font.DemiBold
                    TapHandler { onTapped: bubble.replyRequested() }
                }
            }
            Text {
                objectName: "commentLikes"
                visible: bubble.comment.likesText !== ""
                anchors.right: parent.right
                text: bubble.comment.likesText
                textFormat: Text.PlainText
                color: Theme.textSecondary
                font.family: Theme.emojiFontFamily
                font.pixelSize: 12
            }
        }
    }
}
