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

    // The reaction bar and the options sheet are made on their first opening:
    // a wall builds hundreds of cards and most are never asked for either.
    function openReactionsAt(windowPoint) {
        reactions.get().openAt(windowPoint)
    }
    function openOptions() {
        options.get().openFor(controller.menuEntries())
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
    PostCardLabels { id: cardLabels; languageCode: card.languageCode }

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
            labels: cardLabels.texts
            onMoreRequested: card.openOptions()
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
        // The parts few posts have are made only for those that have them.
        Loader {
            objectName: "postFiles"
            active: controller.hasFiles
            visible: active
            x: 12
            width: parent.width - 24
            sourceComponent: PostFileList { postId: card.postId }
        }
        Loader {
            active: controller.poll.question !== undefined
            visible: active
            x: 12
            width: parent.width - 24
            sourceComponent: PostPollCard {
                poll: controller.poll
                onVoted: index => controller.votePoll(index)
            }
        }
        Loader {
            active: controller.event.title !== undefined
            visible: active
            x: 12
            width: parent.width - 24
            sourceComponent: PostEventCard {
                event: controller.event
                labels: cardLabels.texts
                onAnswered: answer => controller.rsvp(answer)
            }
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
            labels: cardLabels.texts
            onReactTapped: controller.react()
            onReactPressed: point => card.openReactionsAt(point)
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

    OnDemand {
        id: reactions
        sourceComponent: PostReactionBar {
            entries: controller.reactionEntries()
            placement: (point, width, height) => controller.reactionBarPosition(point.x, point.y, width, height)
            onChosen: index => controller.reactWith(index)
        }
    }
    OnDemand {
        id: options
        sourceComponent: PostOptionsSheet {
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
}
