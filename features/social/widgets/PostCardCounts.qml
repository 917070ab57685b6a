import QtQuick
import Tessaly.App
import Tessaly.Widgets

// The counts line: the reaction badge and count at the left, the comments and
// shares at the right.
Item {
    id: line

    required property var counts

    signal likesRequested()
    signal commentsRequested()
    signal sharesRequested()

    implicitHeight: 24

    Row {
        objectName: "postLikes"
        visible: (line.counts.likes ?? "") !== ""
        anchors.verticalCenter: parent.verticalCenter
        spacing: 6
        Rectangle {
            objectName: "postReactionBadge"
            visible: line.counts.badge !== "emoji"
            anchors.verticalCenter: parent.verticalCenter
            width: 18
            height: 18
            radius: 9
            color: line.counts.badge === "love" ? "#EF4444" : Theme.primary
            VeskaIcon {
                anchors.centerIn: parent
                width: 11
                height: 11
                name: line.counts.badge === "love" ? "favorite" : "thumb_up"
                color: "white"
            }
        }
        Text {
            objectName: "postReactionEmoji"
            visible: line.counts.badge === "emoji"
            anchors.verticalCenter: parent.verticalCenter
            text: line.counts.badgeEmoji ?? ""
            textFormat: Text.PlainText
            font.family: Theme.emojiFontFamily
            font.pixelSize: 15
        }
        Text {
            objectName: "postLikesCount"
            anchors.verticalCenter: parent.verticalCenter
            text: line.counts.likes ?? ""
            textFormat: Text.PlainText
            color: Theme.textSecondary
            font.family: Theme.fontFamily
            font.pixelSize: 13
        }
        TapHandler { onTapped: line.likesRequested() }
    }

    Row {
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        spacing: 12
        Text {
            objectName: "postCommentsCount"
            visible: text !== ""
            text: line.counts.comments ?? ""
            textFormat: Text.PlainText
            color: Theme.textSecondary
            font.family: Theme.fontFamily
            font.pixelSize: 13
            TapHandler { onTapped: line.commentsRequested() }
        }
        Text {
            objectName: "postSharesCount"
            visible: text !== ""
            text: line.counts.shares ?? ""
            textFormat: Text.PlainText
            color: Theme.textSecondary
            font.family: Theme.fontFamily
            font.pixelSize: 13
            TapHandler { onTapped: line.sharesRequested() }
        }
    }
}
