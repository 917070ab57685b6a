import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Social

// One post on a page of its own: the card, its threaded comments and a
// composer, or a loading or not-found card while the id is not a post the
// feed holds. A target comment's thread opens and the list scrolls to it once.
SnackBarHost {
    id: screen
    objectName: "postDetailScreen"

    property string postId
    property string commentId
    property string roomId
    readonly property PostDetailController controller: detailController
    readonly property CommentComposerController composerController: commentComposer
    // The screen's own texts over the comments sheet's, whose composer this one shares.
    readonly property var texts: Object.assign({}, sheetLabels.texts, labels.texts)

    Rectangle { anchors.fill: parent; color: Theme.background; z: -1 }

    PostDetailLabels {
        id: labels
        languageCode: L10n.languageCode
    }
    CommentsSheetLabels {
        id: sheetLabels
        languageCode: L10n.languageCode
    }
    PostDetailController {
        id: detailController
        view: screen
        postId: screen.postId
        commentId: screen.commentId
        roomId: screen.roomId
        onRevealRequested: commentId => {
            threads.expandThreadOf(commentId)
            // Once the list has the opened thread's rows.
            Qt.callLater(screen.scrollToTarget)
        }
        onLocationReplaced: location => AppRouter.replace(location)
        onChanged: {
            if (threads.sortMode !== commentSortMode)
                threads.sortMode = commentSortMode
        }
    }
    CommentComposerController {
        id: commentComposer
        objectName: "commentComposerController"
        view: threads
        postId: detailController.effectivePostId
        roomIdHint: screen.roomId
        sendFailurePrefix: screen.texts.sendFailed
        pickImageTitle: screen.texts.pickImage
        onReplyGoingOut: commentId => threads.expandThreadOf(commentId)
    }
    Component.onCompleted: {
        detailController.open()
        commentComposer.showOwnProfile()
    }

    // The target's row at 0.28 of the list's height; the scroll counts only once the row is there.
    function scrollToTarget() {
        const target = detailController.targetCommentId
        if (target === "" || detailController.hasScrolledToTarget || detailController.body !== "post")
            return
        const row = threads.rowOfComment(target)
        if (row < 0)
            return
        const from = threads.contentY
        const wanted = targetOffset(row)
        if (wanted === undefined) {
            threads.contentY = from
            return
        }
        detailController.markScrolledToTarget()
        threads.contentY = from
        scrollAnimation.row = row
        scrollAnimation.to = wanted
        scrollAnimation.restart()
    }
    // Where the list starts when the row sits at 0.28 of it, within its bounds; undefined without the row.
    function targetOffset(row) {
        threads.positionViewAtIndex(row, ListView.Beginning)
        const rowItem = threads.itemAtIndex(row)
        if (!rowItem)
            return undefined
        const last = threads.originY + threads.contentHeight - threads.height
        return Math.max(threads.originY, Math.min(rowItem.y - threads.height * 0.28, last))
    }
    NumberAnimation {
        id: scrollAnimation
        objectName: "targetScroll"
        property int row: -1
        target: threads
        property: "contentY"
        duration: 380
        easing.type: Easing.OutCubic
        // Rows laid out on the way may differ from the list's estimate: the end is put right.
        onFinished: {
            if (row < 0)
                return
            const exact = screen.targetOffset(row)
            if (exact !== undefined)
                threads.contentY = exact
        }
    }

    Rectangle {
        id: bar
        anchors { top: parent.top; left: parent.left; right: parent.right }
        height: 60
        color: Theme.surface
        Rectangle { anchors { left: parent.left; right: parent.right; bottom: parent.bottom } height: 1; color: Theme.border }
        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 4
            anchors.rightMargin: 8
            spacing: 6
            ToolButton {
                objectName: "postDetailBack"
                contentItem: VeskaIcon { name: "arrow_back"; color: Theme.textPrimary }
                onClicked: AppRouter.canPop() ? AppRouter.pop() : AppRouter.go("/feed")
                HoverTip { text: screen.texts.back; shown: parent.hovered; delay: 400 }
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 0
                Text {
                    objectName: "postDetailTitle"
                    Layout.fillWidth: true
                    text: detailController.body === "post" ? screen.texts.titlePrefix + detailController.authorName : screen.texts.title
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    color: Theme.textPrimary
                    font.family: Theme.fontFamily
                    font.pixelSize: 17
                    font.weight: Font.Bold
                }
                RowLayout {
                    objectName: "postDetailGroup"
                    visible: detailController.body === "post" && detailController.groupName !== ""
                    Layout.fillWidth: true
                    spacing: 4
                    VeskaIcon { name: "groups"; color: Theme.textSecondary; width: 14; height: 14 }
                    Text {
                        objectName: "postDetailGroupName"
                        Layout.fillWidth: true
                        text: detailController.groupName
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        color: Theme.textSecondary
                        font.family: Theme.fontFamily
                        font.pixelSize: 12
                    }
                }
            }
            ToolButton {
                objectName: "postDetailRefresh"
                contentItem: VeskaIcon { name: "refresh"; color: Theme.textPrimary }
                onClicked: detailController.refresh()
                HoverTip { text: screen.texts.refresh; shown: parent.hovered; delay: 400 }
            }
        }
    }

    PostDetailStateCard {
        objectName: "postDetailLoading"
        visible: detailController.body === "loading"
        anchors.centerIn: parent
        width: Math.min(360, parent.width - 48)
        busy: true
        title: screen.texts.loading
        hint: screen.texts.loadingHint
    }
    PostDetailStateCard {
        objectName: "postDetailNotFound"
        visible: detailController.body === "notFound"
        anchors.centerIn: parent
        width: Math.min(420, parent.width - 48)
        iconName: "article"
        title: screen.texts.notFound
        hint: screen.texts.notFoundHint
        actionText: screen.texts.reload
        onActionTriggered: detailController.reload()
    }

    // Pictures dropped anywhere on the post, or pasted into the field, become the comment's picture.
    SocialPasteDropZone {
        id: zone
        objectName: "postDetailBody"
        visible: detailController.body === "post"
        anchors { top: bar.bottom; left: parent.left; right: parent.right; bottom: parent.bottom }
        imagesOnly: true
        onFilesReceived: files => commentComposer.receiveFiles(files)

        ColumnLayout {
            anchors.fill: parent
            spacing: 0

            SnackBarHost {
                objectName: "postDetailMessages"
                Layout.fillWidth: true
                Layout.fillHeight: true

                Rectangle {
                    id: panel
                    anchors.top: parent.top
                    anchors.bottom: parent.bottom
                    anchors.topMargin: 12
                    anchors.bottomMargin: 12
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: Math.min(720, parent.width - 24)
                    radius: 12
                    color: Theme.surface
                    border.color: Theme.border
                }
                CommentThreadList {
                    id: threads
                    objectName: "postDetailThreads"
                    anchors.fill: panel
                    anchors.margins: 12
                    // A pooled row handed to a row of another kind draws its old tile without a comment for a moment.
                    reuseItems: false
                    postId: detailController.effectivePostId
                    highlightedCommentId: detailController.targetCommentId
                    sortMode: detailController.commentSortMode
                    onSortModeChanged: detailController.commentSortMode = sortMode
                    onMovementStarted: {
                        // The user's own scroll wins over the one to the target.
                        scrollAnimation.row = -1
                        scrollAnimation.stop()
                        screen.forceActiveFocus()
                    }
                    onDragEnded: if (contentY < originY - 80) detailController.pullComments()
                    onReplyRequested: (commentId, authorName) => commentComposer.setReplyTarget(commentId, authorName)
                    ScrollBar.vertical: ScrollBar {}
                    leading: Component {
                        PostCard {
                            objectName: "postDetailPost"
                            postId: detailController.effectivePostId
                            detailMode: true
                            languageCode: L10n.languageCode
                            onCommentTapped: composer.focusField()
                        }
                    }
                }
                BusyIndicator {
                    objectName: "postDetailPulling"
                    visible: detailController.pulling
                    running: visible
                    anchors.horizontalCenter: parent.horizontalCenter
                    anchors.top: parent.top
                    anchors.topMargin: 16
                }
            }

            Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: Theme.border }
            Rectangle {
                Layout.fillWidth: true
                implicitHeight: composer.implicitHeight
                color: Theme.surface
                CommentComposer {
                    id: composer
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: Math.min(720, parent.width)
                    controller: commentComposer
                    texts: screen.texts
                    hint: screen.texts.commentHint
                    replyHint: screen.texts.replyHint
                    pasteHandler: () => zone.handlePaste()
                }
            }
        }
    }
}
