import QtQuick
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Social

// One author's card in the stories bar, drawn from the group's first story.
Item {
    id: card

    // key, first (a story row), count, allViewed, ids.
    required property var group
    readonly property var first: group.first
    signal opened()

    width: 108
    height: 184

    Rectangle {
        id: frame
        anchors.fill: parent
        radius: 14
        clip: true
        color: "#0F172A"

        StoryBackdrop {
            anchors.fill: parent
            story: card.first
        }
        Text {
            objectName: "storyCardCaption"
            visible: card.first.kind === "text" && card.first.caption !== ""
            anchors.centerIn: parent
            width: parent.width - 16
            horizontalAlignment: Text.AlignHCenter
            text: card.first.caption
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            maximumLineCount: 3
            elide: Text.ElideRight
            color: "white"
            font.family: Theme.fontFamily
            font.pixelSize: 13
            font.weight: Font.DemiBold
        }
        Rectangle {
            anchors.fill: parent
            gradient: Gradient {
                GradientStop { position: 0; color: Qt.rgba(0, 0, 0, 0.25) }
                GradientStop { position: 0.5; color: "transparent" }
                GradientStop { position: 1; color: Qt.rgba(0, 0, 0, 0.6) }
            }
        }
        Rectangle {
            objectName: "storyRing"
            x: 8
            y: 8
            width: 34
            height: 34
            radius: 17
            readonly property bool viewed: card.group.allViewed
            color: "transparent"
            border.width: 2.5
            border.color: viewed ? "#9CA3AF" : "#EC4899"
            gradient: viewed ? null : ringGradient
            Gradient {
                id: ringGradient
                orientation: Gradient.Horizontal
                GradientStop { position: 0; color: "#F97316" }
                GradientStop { position: 0.5; color: "#EC4899" }
                GradientStop { position: 1; color: "#8B5CF6" }
            }
            VeskaAvatar {
                anchors.centerIn: parent
                size: 28
                avatarUrl: card.first.authorAvatar
                name: card.first.authorName
            }
        }
        Rectangle {
            objectName: "storyCountBadge"
            visible: card.group.count > 1 || card.first.kind === "video"
            anchors.top: parent.top
            anchors.right: parent.right
            anchors.margins: 8
            height: 20
            width: badgeRow.implicitWidth + 10
            radius: 10
            color: Qt.rgba(0, 0, 0, 0.55)
            Row {
                id: badgeRow
                anchors.centerIn: parent
                spacing: 2
                VeskaIcon {
                    objectName: "storyVideoMark"
                    visible: card.first.kind === "video"
                    anchors.verticalCenter: parent.verticalCenter
                    width: 12
                    height: 12
                    name: "videocam"
                    color: "#EF4444"
                }
                Text {
                    objectName: "storyCountText"
                    visible: card.group.count > 1
                    anchors.verticalCenter: parent.verticalCenter
                    text: card.group.count + " tin"
                    textFormat: Text.PlainText
                    color: "white"
                    font.family: Theme.fontFamily
                    font.pixelSize: 10
                    font.weight: Font.Bold
                }
            }
        }
        Text {
            objectName: "storyCardName"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: 8
            text: card.first.isMe ? "Tin của bạn" : card.first.authorName
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            color: "white"
            font.family: Theme.fontFamily
            font.pixelSize: 12
            font.weight: Font.DemiBold
        }
    }
    TapHandler { onTapped: card.opened() }
}
