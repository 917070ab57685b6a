import QtQuick
import QtQuick.Controls
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Social

// One comment: the author's picture, a bubble with the name and the text (or
// a line of large emoji), its image, the reaction pill over the bubble's
// corner, and the time, reaction, reply and edited marks under it.
Item {
    id: tile

    required property var comment
    property bool isReply: false
    property bool highlighted: false
    property real avatarSize: 36
    // The comment views' texts in the interface language.
    required property var texts

    signal replyRequested()
    signal optionsRequested()
    // A long press or right click on the reaction control, at that point of the scene.
    signal reactionBarRequested(point scenePosition)
    signal reactionToggled()
    signal reactorsRequested()
    signal profileRequested(string userId)

    readonly property bool hasPill: comment.likesCount > 0
    readonly property color neutral: Theme.isDark ? "#334155" : "#F1F5F9"

    objectName: "social_cmt_" + comment.id
    implicitHeight: Math.max(avatar.height, body.implicitHeight)

    TapHandler {
        acceptedButtons: Qt.LeftButton
        onLongPressed: tile.optionsRequested()
    }

    VeskaAvatar {
        id: avatar
        size: tile.avatarSize
        avatarUrl: tile.comment.avatarUrl
        name: tile.comment.displayName
        TapHandler { onTapped: tile.profileRequested(tile.comment.authorId) }
    }

    Column {
        id: body
        x: tile.avatarSize + 8
        width: tile.width - x
        spacing: 4

        Row {
            spacing: 2
            Item {
                width: bubble.width + (tile.hasPill ? 12 : 0)
                height: bubble.height + (tile.hasPill ? 4 : 0) + (emojiLine.visible ? emojiLine.height + 3 : 0)

                Rectangle {
                    id: bubble
                    objectName: "commentBubble"
                    readonly property real maxWidth: body.width - 44
                    width: Math.min(maxWidth, Math.max(nameRow.implicitWidth,
                                                        text.visible ? text.textImplicitWidth : 0,
                                                        picture.visible ? picture.width : 0) + 24)
                    height: bubbleColumn.implicitHeight + 16
                    radius: tile.comment.pureEmoji ? 14 : 18
                    color: !tile.highlighted ? tile.neutral : (Theme.isDark ? Qt.rgba(0.231, 0.51, 0.965, 0.22) : "#DBEAFE")
                    border.width: tile.highlighted ? 1.4 : 0
                    border.color: Qt.rgba(0.231, 0.51, 0.965, 0.7)

                    Column {
                        id: bubbleColumn
                        x: 12
                        y: 8
                        width: bubble.width - 24
                        spacing: 3

                        Row {
                            id: nameRow
                            spacing: 6
                            Text {
                                objectName: "commentAuthor"
                                width: Math.min(implicitWidth, bubble.maxWidth - 24 - (badge.visible ? badge.width + 6 : 0))
                                text: tile.comment.displayName
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                maximumLineCount: 1
                                color: Theme.textPrimary
                                font.family: Theme.fontFamily
                                font.pixelSize: 13
                                font.weight: Font.Bold
                                TapHandler { onTapped: tile.profileRequested(tile.comment.authorId) }
                            }
                            Rectangle {
                                id: badge
                                objectName: "commentAuthorBadge"
                                visible: tile.comment.isPostAuthor
                                anchors.verticalCenter: parent.verticalCenter
                                width: badgeText.implicitWidth + 10
                                height: badgeText.implicitHeight + 2
                                radius: 6
                                color: Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, 0.14)
                                Text {
                                    id: badgeText
                                    anchors.centerIn: parent
                                    text: tile.texts.authorBadge
                                    textFormat: Text.PlainText
                                    color: Theme.accentText
                                    font.family: Theme.fontFamily
                                    font.pixelSize: 11
                                    font.weight: Font.DemiBold
                                }
                            }
                        }
                        CommentBodyText {
                            id: text
                            objectName: "commentText"
                            visible: !tile.comment.pureEmoji && tile.comment.hasText
                            width: bubbleColumn.width
                            content: tile.comment.richText
                            collapsedLines: tile.comment.collapsedLines
                            commentId: tile.comment.id
                            texts: tile.texts
                            onUserActivated: userId => tile.profileRequested(userId)
                        }
                        SocialPicture {
                            id: picture
                            objectName: "commentImage"
                            visible: tile.comment.hasImage && !tile.comment.pureEmoji
                            width: Math.min(250, bubble.maxWidth - 24)
                            height: 190
                            fill: true
                            avatarUrl: tile.comment.imageUrl
                            Rectangle {
                                objectName: "commentImagePlaceholder"
                                anchors.fill: parent
                                visible: parent.status !== AvatarImage.Ready
                                radius: 10
                                color: Theme.border
                                VeskaIcon {
                                    anchors.centerIn: parent
                                    name: "broken_image"
                                    color: Theme.textSecondary
                                    width: 28
                                    height: 28
                                }
                            }
                        }
                    }
                }
                Text {
                    id: emojiLine
                    objectName: "commentEmoji"
                    visible: tile.comment.pureEmoji
                    y: bubble.height + 3
                    text: tile.comment.emojiText
                    textFormat: Text.PlainText
                    lineHeight: 1.15
                    font.family: Theme.emojiFontFamily
                    font.pixelSize: 32
                }
                CommentReactionPill {
                    objectName: "commentPill"
                    visible: tile.hasPill
                    comment: tile.comment
                    x: bubble.width + 4 - width
                    y: bubble.height + 5 - height
                    onTapped: tile.reactorsRequested()
                }
            }
            ToolButton {
                objectName: "commentMore"
                implicitWidth: 28
                implicitHeight: 28
                contentItem: VeskaIcon { name: "more_horiz"; color: Theme.textSecondary; width: 18; height: 18 }
                onClicked: tile.optionsRequested()
            }
        }

        Flow {
            x: 10
            width: body.width - 10
            spacing: 12
            Text {
                objectName: "commentTime"
                text: tile.comment.timeText
                textFormat: Text.PlainText
                color: Theme.textSecondary
                font.family: Theme.fontFamily
                font.pixelSize: 12
            }
            Text {
                objectName: "commentReact"
                text: tile.comment.reactionText !== "" ? tile.comment.reactionText : tile.texts.like
                textFormat: Text.PlainText
                color: tile.comment.reactionText !== "" ? tile.comment.reactionColor
                                                        : (tile.comment.liked ? Theme.primary : Theme.textSecondary)
                font.family: Theme.fontFamily
                font.pixelSize: 12
                font.weight: tile.comment.reactionText !== "" || tile.comment.liked ? Font.Bold : Font.DemiBold
                TapHandler {
                    acceptedButtons: Qt.LeftButton
                    onTapped: tile.reactionToggled()
                    onLongPressed: tile.reactionBarRequested(parent.mapToItem(null, point.position))
                }
                TapHandler {
                    acceptedButtons: Qt.RightButton
                    onTapped: tile.reactionBarRequested(parent.mapToItem(null, point.position))
                }
            }
            Text {
                objectName: "commentReply"
                text: tile.texts.reply
                textFormat: Text.PlainText
                color: Theme.textSecondary
                font.family: Theme.fontFamily
                font.pixelSize: 12
                font.weight: Font.DemiBold
                TapHandler { onTapped: tile.replyRequested() }
            }
            Text {
                objectName: "commentEdited"
                visible: tile.comment.isEdited
                text: tile.texts.edited
                textFormat: Text.PlainText
                color: Theme.textTertiary
                font.family: Theme.fontFamily
                font.pixelSize: 11
            }
        }
    }
}
