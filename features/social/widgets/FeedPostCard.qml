import QtQuick
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Social

// A post in short: its author, its age, its text, its first picture and its
// counts. It stands where the full post card goes.
Rectangle {
    id: card

    // A post row of the controllers.
    required property var post

    implicitHeight: column.implicitHeight + 28
    radius: 14
    color: Theme.surface
    border.color: Theme.border

    Column {
        id: column
        x: 14
        y: 14
        width: card.width - 28
        spacing: 10

        Row {
            width: parent.width
            spacing: 10
            VeskaAvatar {
                size: 40
                avatarUrl: card.post.authorAvatar
                name: card.post.authorName
            }
            Column {
                width: parent.width - 50
                anchors.verticalCenter: parent.verticalCenter
                spacing: 2
                Text {
                    objectName: "postAuthor"
                    width: parent.width
                    text: card.post.groupName === "" ? card.post.authorName
                                                     : card.post.authorName + " ▸ " + card.post.groupName
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: Theme.textPrimary
                    font.family: Theme.fontFamily
                    font.pixelSize: 14
                    font.weight: Font.DemiBold
                }
                Text {
                    objectName: "postTime"
                    text: card.post.timeText
                    textFormat: Text.PlainText
                    color: Theme.textSecondary
                    font.family: Theme.fontFamily
                    font.pixelSize: 12
                }
            }
        }
        Text {
            objectName: "postText"
            visible: text !== ""
            width: parent.width
            text: card.post.content
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            maximumLineCount: 12
            elide: Text.ElideRight
            color: Theme.textPrimary
            font.family: Theme.fontFamily
            font.pixelSize: 14
        }
        SocialPicture {
            objectName: "postPicture"
            visible: status === AvatarImage.Ready || status === AvatarImage.Loading
            width: parent.width
            height: visible ? Math.min(360, width * 0.6) : 0
            avatarUrl: card.post.picture
        }
        Row {
            objectName: "postCounts"
            spacing: 18
            component Count: Row {
                property string iconName
                property alias text: label.text
                spacing: 4
                VeskaIcon { anchors.verticalCenter: parent.verticalCenter; width: 16; height: 16; name: parent.iconName; color: Theme.textSecondary }
                Text {
                    id: label
                    anchors.verticalCenter: parent.verticalCenter
                    textFormat: Text.PlainText
                    color: Theme.textSecondary
                    font.family: Theme.fontFamily
                    font.pixelSize: 12
                }
            }
            Count { objectName: "postLikes"; iconName: card.post.isLiked ? "favorite" : "favorite_border"; text: card.post.likesCount }
            Count { objectName: "postComments"; iconName: "chat_bubble_outline"; text: card.post.commentsCount }
            Count { objectName: "postShares"; iconName: "share"; text: card.post.sharesCount }
        }
    }
}
