import QtQuick
import QtQuick.Controls
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Social

// One post with every action on it, over the feed's state holder. Lists give
// each card its host's key; the detail screen and the comments sheet show it
// in detail mode, without the inline comments.
Rectangle {
    id: card

    required property string postId
    // "" in the feed, "group_wall_", "saved_", "profile_post_" or "profile_post_desktop_".
    property string hostKey
    property bool detailMode: false
    // Off, the card lets its decoded pictures go: for a host that builds all
    // its cards at once and keeps the pictures of those near the view only.
    property bool holdsPictures: true
    property string languageCode: L10n.languageCode
    readonly property alias controller: controller

    // The comment count was tapped, or "Bình luận" in a list; the card opens the comments sheet.
    signal commentsRequested(string postId)
    // "Bình luận" in detail mode: the host moves the focus to its own input.
    signal commentTapped()

    // A sheet made for each opening, so it loads the comments again.
    function openComments(autoFocus) {
        commentsRequested(postId)
        CommentsSheetOpener.open(card.Overlay.overlay, postId, autoFocus)
    }

    // The share sheet over the window; what it says as it closes shows where the card is.
    function openShare() {
        ShareSheetOpener.open(card.Overlay.overlay, postId, card)
    }

    // The wall of the post's group, by the name the post knows it by.
    function openGroupWall() {
        const name = controller.header.wallName ?? ""
        AppRouter.pushNamed("group-wall", {roomId: controller.header.groupId}, name === "" ? {} : {name: name})
    }

    objectName: hostKey + postId
    implicitHeight: column.implicitHeight + (detailMode ? 0 : 10)
    color: "transparent"

    PostCardController {
        id: controller
        postId: card.postId
        languageCode: card.languageCode
        view: card
    }
    PostCardLabels { id: labels; languageCode: card.languageCode }

    Rectangle {
        id: frame
        objectName: "postFrame"
        width: parent.width
        height: column.implicitHeight
        color: Theme.surface
        Rectangle { visible: !card.detailMode; width: parent.width; height: 0.8; color: Theme.border }
        Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 0.8; color: Theme.border }
    }

    Column {
        id: column
        width: parent.width
        topPadding: 12
        spacing: 10

        PostCardHeader {
            x: 12
            width: parent.width - 24
            controller: controller
            labels: labels.texts
            onMoreRequested: options.openFor(controller.menuEntries())
            onGroupRequested: card.openGroupWall()
        }
        PostText {
            objectName: "postText"
            visible: controller.content !== ""
            x: 12
            width: parent.width - 24
            text: controller.content
            postId: card.postId
        }
        PostMediaGrid {
            objectName: "postMedia"
            visible: controller.hasMedia
            width: parent.width
            postId: card.postId
            holdsPictures: card.holdsPictures
            onMediaOpened: index => AppRouter.push("/post/" + encodeURIComponent(card.postId) + "/media", index)
        }
        PostFileList {
            objectName: "postFiles"
            visible: controller.hasFiles
            x: 12
            width: parent.width - 24
            postId: card.postId
        }
        PostPollCard {
            visible: controller.poll.question !== undefined
            x: 12
            width: parent.width - 24
            poll: controller.poll
            onVoted: index => controller.votePoll(index)
        }
        PostEventCard {
            visible: controller.event.title !== undefined
            x: 12
            width: parent.width - 24
            event: controller.event
            labels: labels.texts
            onAnswered: answer => controller.rsvp(answer)
        }
        PostCardCounts {
            objectName: "postCounts"
            visible: controller.counts.visible
            x: 12
            width: parent.width - 24
            counts: controller.counts
            onLikesRequested: AppRouter.push(controller.likesLocation(), controller.postExtra())
            onCommentsRequested: card.openComments(false)
            onSharesRequested: card.openShare()
        }
        Rectangle { x: 12; width: parent.width - 24; height: 0.8; color: Theme.border }
        PostActionBar {
            width: parent.width
            reaction: controller.reaction
            labels: labels.texts
            onReactTapped: controller.react()
            onReactPressed: point => reactions.openAt(point)
            onCommentTapped: {
                if (card.detailMode)
                    card.commentTapped()
                else
                    card.openComments(controller.loadedCommentCount === 0)
            }
            onShareTapped: card.openShare()
        }
        InlineCommentsSection {
            width: parent.width
            postId: card.detailMode ? "" : card.postId
            onOpenAll: card.openComments(false)
        }
    }

    PostReactionBar {
        id: reactions
        entries: controller.reactionEntries()
        placement: (point, width, height) => controller.reactionBarPosition(point.x, point.y, width, height)
        onChosen: index => controller.reactWith(index)
    }
    PostOptionsSheet {
        id: options
        onChosen: key => {
            if (key === "edit")
                EditPostDialog.show(card, card.postId)
            else if (key === "report")
                AppRouter.push("/post/" + encodeURIComponent(card.postId) + "/report")
            else if (key === "authorWall")
                AppRouter.push("/user/" + encodeURIComponent(controller.authorId))
            else if (key === "groupWall")
                card.openGroupWall()
            else
                controller.runMenuEntry(key)
        }
    }
}
