import QtQuick
import QtQuick.Controls
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Social

// Who reacted to a post and with which reaction; one placeholder row while
// the post has likes whose reactions the service has not seen yet.
Rectangle {
    id: screen
    objectName: "postLikesScreen"

    required property string postId
    // The post as its opener handed it over, if it did.
    property var post
    readonly property PostLikesController controller: controller
    readonly property var texts: labels.texts

    color: Theme.background

    PostPagesLabels {
        id: labels
        languageCode: L10n.languageCode
    }
    PostLikesController {
        id: controller
        postId: screen.postId
        post: screen.post
    }

    VeskaAppBar {
        id: bar
        anchors.top: parent.top
        width: parent.width
        title: screen.texts.likesTitlePrefix + controller.likesCount + screen.texts.likesTitleSuffix
    }

    Column {
        objectName: "likesEmpty"
        visible: controller.likesCount === 0
        anchors.centerIn: parent
        spacing: 12
        VeskaIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            name: "favorite_border"
            color: Theme.textTertiary
            width: 56
            height: 56
        }
        Text {
            objectName: "likesEmptyText"
            text: screen.texts.noLikes
            textFormat: Text.PlainText
            color: Theme.textSecondary
            font.family: Theme.fontFamily
            font.pixelSize: 15
        }
    }

    ListView {
        id: list
        objectName: "likesList"
        visible: controller.likesCount > 0
        anchors.top: bar.bottom
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(parent.width, 680)
        topMargin: 12
        spacing: 8
        clip: true
        model: controller.reactors
        delegate: PostLikeRow {
            required property var modelData
            objectName: "likesRow_" + modelData.userId
            x: 12
            width: list.width - 24
            name: modelData.name
            subtitle: modelData.userId
            avatarUrl: modelData.avatarUrl
            reaction: modelData.reaction
            heart: modelData.heart
            onTapped: AppRouter.push("/user/" + encodeURIComponent(modelData.userId))
        }
        footer: PostLikeRow {
            objectName: "likesPlaceholder"
            visible: controller.showsPlaceholder
            height: visible ? implicitHeight : 0
            x: 12
            width: list.width - 24
            avatarName: screen.texts.member
            name: screen.texts.someoneReacted
            heart: true
        }
    }
}
