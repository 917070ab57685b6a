import QtQuick
import QtQuick.Controls
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Social

// Every comment of one post as threads under a sort header: each root with
// its replies one level in, joined by thread lines. The host keeps the sort
// mode and the highlighted comment; a reply the user asks for goes to the
// host's composer. Which threads are open is the list's own.
ListView {
    id: list

    property string postId: ""
    property string sortMode: "Phù hợp nhất"
    property string highlightedCommentId: ""
    // Drawn above the sort header in the same scroll, such as the post itself.
    property Component leading: null
    readonly property var texts: commentLabels.texts
    readonly property color lineColor: Theme.isDark ? "#475569" : "#CBD5E1"

    signal replyRequested(string commentId, string authorName)

    // Opens the comment's thread and scrolls the comment into view.
    function showComment(commentId) {
        threads.expandThreadOf(commentId)
        const row = threads.rowOfComment(commentId)
        if (row >= 0)
            positionViewAtIndex(row, ListView.Beginning)
    }
    // The comment's row, -1 while it is not drawn.
    function rowOfComment(commentId) {
        return threads.rowOfComment(commentId)
    }
    // After a reply was sent to it: its thread opens so the reply is seen.
    function expandThreadOf(commentId) {
        threads.expandThreadOf(commentId)
    }

    // At its end the list asks for older comments, and again while each page brings some.
    function loadOlderAtEnd() {
        if (atYEnd && count > 0)
            threads.loadOlderComments()
    }
    onAtYEndChanged: loadOlderAtEnd()

    implicitHeight: contentHeight
    clip: true
    reuseItems: true
    model: threads

    CommentLabels {
        id: commentLabels
        languageCode: L10n.languageCode
    }
    CommentThreadModel {
        id: threads
        postId: list.postId
        sortMode: list.sortMode
        highlightedCommentId: list.highlightedCommentId
        bodyColor: Theme.textPrimary
        mentionColor: Theme.primary
        onOlderCommentsLoaded: list.loadOlderAtEnd()
    }
    CommentActions {
        id: commentActions
        postId: list.postId
        context: list
        languageCode: L10n.languageCode
    }

    header: Column {
        width: list.width
        spacing: 8
        bottomPadding: 8

        Loader {
            width: parent.width
            active: list.leading !== null
            sourceComponent: list.leading
        }
        AbstractButton {
            id: sortButton
            objectName: "commentSortHeader"
            implicitWidth: sortRow.implicitWidth
            implicitHeight: 32
            onClicked: sortMenu.open()
            contentItem: Row {
                id: sortRow
                spacing: 2
                Text {
                    objectName: "commentSortLabel"
                    anchors.verticalCenter: parent.verticalCenter
                    text: list.sortMode === "Phù hợp nhất" ? list.texts.sortRelevant
                        : list.sortMode === "Mới nhất" ? list.texts.sortNewest
                        : list.sortMode === "Tất cả bình luận" ? list.texts.sortAll : list.sortMode
                    textFormat: Text.PlainText
                    color: Theme.textPrimary
                    font.family: Theme.fontFamily
                    font.pixelSize: 14
                    font.weight: Font.Bold
                }
                VeskaIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "arrow_drop_down"
                    color: Theme.textPrimary
                    width: 20
                    height: 20
                }
            }
            Menu {
                id: sortMenu
                objectName: "commentSortMenu"
                y: sortButton.height
                Repeater {
                    model: [
                        { mode: "Phù hợp nhất", title: list.texts.sortRelevant, hint: list.texts.sortRelevantHint },
                        { mode: "Mới nhất", title: list.texts.sortNewest, hint: list.texts.sortNewestHint },
                        { mode: "Tất cả bình luận", title: list.texts.sortAll, hint: list.texts.sortAllHint }
                    ]
                    delegate: MenuItem {
                        required property var modelData
                        objectName: "commentSort_" + modelData.mode
                        checkable: true
                        checked: list.sortMode === modelData.mode
                        onTriggered: list.sortMode = modelData.mode
                        contentItem: Column {
                            leftPadding: 28
                            Text {
                                text: modelData.title
                                textFormat: Text.PlainText
                                color: Theme.textPrimary
                                font.family: Theme.fontFamily
                                font.pixelSize: 14
                                font.weight: Font.Bold
                            }
                            Text {
                                text: modelData.hint
                                textFormat: Text.PlainText
                                color: Theme.textSecondary
                                font.family: Theme.fontFamily
                                font.pixelSize: 12
                            }
                        }
                    }
                }
            }
        }
        Column {
            objectName: "commentsEmpty"
            visible: threads.isEmpty
            width: parent.width
            spacing: 8
            topPadding: 24
            bottomPadding: 24
            VeskaIcon {
                anchors.horizontalCenter: parent.horizontalCenter
                name: "chat_bubble_outline"
                color: Theme.textSecondary
                width: 40
                height: 40
            }
            Text {
                objectName: "commentsEmptyText"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: list.texts.noComments
                textFormat: Text.PlainText
                color: Theme.textSecondary
                font.family: Theme.fontFamily
                font.pixelSize: 14
            }
        }
    }

    delegate: Item {
        id: row

        required property string kind
        required property string rootId
        required property var comment
        required property int hiddenCount
        required property bool hasThread
        required property bool isLast
        required property int branchY
        required property bool highlighted
        // A reused row may take its new kind before its comment.
        readonly property bool comment_: (kind === "root" || kind === "reply") && comment.id !== undefined
        readonly property real indent: kind === "root" ? 0 : 44
        readonly property real gap: kind === "more" ? 8 : 10

        width: list.width
        height: content.item ? content.item.implicitHeight + gap : gap
        // A row kept for reuse is only culled; hidden, it is not found as shown.
        ListView.onPooled: visible = false
        ListView.onReused: visible = true

        CommentThreadLine {
            anchors.fill: parent
            root: row.kind === "root"
            hasThread: row.hasThread
            isLast: row.isLast
            branchY: row.branchY
            color: list.lineColor
        }
        Loader {
            id: content
            x: row.indent
            width: row.width - row.indent
            sourceComponent: row.comment_ ? tileComponent : linkComponent
        }
        Component {
            id: tileComponent
            CommentThreadTile {
                comment: row.comment
                isReply: row.kind === "reply"
                highlighted: row.highlighted
                avatarSize: row.kind === "root" ? 36 : 28
                texts: list.texts
                onReplyRequested: list.replyRequested(row.comment.id, row.comment.displayName)
                onOptionsRequested: optionsSheet.openFor(row.comment)
                onReactionToggled: commentActions.toggleReaction(row.comment.id)
                onReactionBarRequested: position => reactionPopup.openAt(row.comment.id, position)
                onReactorsRequested: reactorsSheet.openFor(row.comment)
                onProfileRequested: userId => AppRouter.push("/user/" + encodeURIComponent(userId))
            }
        }
        Component {
            id: linkComponent
            Item {
                objectName: row.kind === "more" ? "commentMoreReplies_" + row.rootId : "commentFewerReplies_" + row.rootId
                implicitWidth: link.implicitWidth
                implicitHeight: 22
                Row {
                    id: link
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 6
                    VeskaIcon {
                        visible: row.kind === "more"
                        anchors.verticalCenter: parent.verticalCenter
                        name: "reply"
                        color: Theme.textSecondary
                        width: 16
                        height: 16
                    }
                    Text {
                        objectName: "commentRepliesLink"
                        anchors.verticalCenter: parent.verticalCenter
                        text: row.kind === "more" ? list.texts.moreRepliesPrefix + row.hiddenCount + list.texts.moreRepliesSuffix
                                                  : list.texts.fewerReplies
                        textFormat: Text.PlainText
                        color: Theme.textSecondary
                        font.family: Theme.fontFamily
                        font.pixelSize: 13
                        font.weight: Font.DemiBold
                    }
                }
                TapHandler { onTapped: threads.toggleReplies(row.rootId) }
            }
        }
    }

    CommentOptionsSheet {
        id: optionsSheet
        actions: commentActions
        labels: commentLabels
        onReplyChosen: comment => list.replyRequested(comment.id, comment.displayName)
        onEditChosen: comment => editDialog.openFor(comment)
    }
    CommentEditDialog {
        id: editDialog
        actions: commentActions
        labels: commentLabels
    }
    CommentReactionPopup {
        id: reactionPopup
        actions: commentActions
    }
    CommentReactionUsersSheet {
        id: reactorsSheet
        actions: commentActions
        labels: commentLabels
    }
}
