import QtQuick
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets

// One post of the wall in a small card: author, time, text and counts.
Rectangle {
    id: card

    // A row of GroupWallController.posts.
    required property var post

    signal authorTapped(string userId)

    implicitHeight: column.implicitHeight + 24
    radius: 16
    color: Theme.surface
    border.color: Theme.border

    ColumnLayout {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 12
        spacing: 8
        RowLayout {
            Layout.fillWidth: true
            spacing: 10
            VeskaAvatar {
                size: 36
                avatarUrl: card.post.authorAvatarUrl
                name: card.post.authorName
                TapHandler { onTapped: card.authorTapped(card.post.authorId) }
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 0
                Text {
                    objectName: "wallPostAuthor"
                    Layout.fillWidth: true
                    text: card.post.authorName
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: Theme.textPrimary
                    font.family: Theme.fontFamily
                    font.pixelSize: 14
                    font.bold: true
                }
                Text {
                    Layout.fillWidth: true
                    text: card.post.timeText
                    textFormat: Text.PlainText
                    color: Theme.textSecondary
                    font.family: Theme.fontFamily
                    font.pixelSize: 11
                }
            }
        }
        Text {
            objectName: "wallPostContent"
            Layout.fillWidth: true
            visible: text !== ""
            text: card.post.content
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: Theme.textPrimary
            font.family: Theme.fontFamily
            font.pixelSize: 14
        }
        Text {
            objectName: "wallPostCounts"
            Layout.fillWidth: true
            text: "❤️ " + card.post.likesCount + "   💬 " + card.post.commentsCount + "   ↗ " + card.post.sharesCount
            textFormat: Text.PlainText
            color: Theme.textSecondary
            font.family: Theme.fontFamily
            font.pixelSize: 12
        }
    }
}
