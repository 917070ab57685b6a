import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Social

// The comments of one post over the list its card stands in: the post again,
// its threaded comments and a composer. The card's host makes it and calls
// open(); everything shown comes from the feed's state holder. A host makes
// it when it is to open (a card's comments fetch again on every opening).
Popup {
    id: sheet
    objectName: "postCommentsSheet"

    property string postId
    // Puts the keyboard focus into the comment field once open.
    property bool autoFocus: false
    readonly property var texts: labels.texts

    modal: true
    focus: true
    width: parent ? Math.min(680, parent.width) : 0
    height: parent ? parent.height * 0.9 : 0
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? parent.height - height : 0
    padding: 0
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    background: Rectangle {
        color: Theme.surface
        radius: 24
        // Only the top corners are round.
        Rectangle {
            anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
            height: 24
            color: parent.color
        }
    }
    onOpened: {
        controller.activate()
        if (autoFocus)
            composer.focusField()
    }

    CommentsSheetLabels {
        id: labels
        languageCode: L10n.languageCode
    }
    CommentComposerController {
        id: controller
        objectName: "commentComposerController"
        // Its messages float over the comment list, above the composer.
        view: threads
        onReplyGoingOut: commentId => threads.expandThreadOf(commentId)
        postId: sheet.postId
        sendFailurePrefix: sheet.texts.sendFailed
        pickImageTitle: sheet.texts.pickImage
    }

    contentItem: ColumnLayout {
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 20
            Layout.rightMargin: 12
            Layout.topMargin: 12
            Layout.bottomMargin: 8
            spacing: 8
            Text {
                objectName: "commentsSheetTitle"
                Layout.fillWidth: true
                text: sheet.texts.titlePrefix + controller.postAuthorName
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                color: Theme.textPrimary
                font.family: Theme.fontFamily
                font.pixelSize: 17
                font.weight: Font.Bold
            }
            RoundButton {
                objectName: "commentsSheetClose"
                implicitWidth: 36
                implicitHeight: 36
                flat: true
                contentItem: VeskaIcon { name: "close"; color: Theme.textPrimary; width: 20; height: 20 }
                background: Rectangle { radius: 18; color: Theme.background }
                onClicked: sheet.close()
                HoverTip { text: sheet.texts.close; shown: parent.hovered; delay: 400 }
            }
        }
        Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: Theme.border }

        SnackBarHost {
            objectName: "commentsSheetMessages"
            Layout.fillWidth: true
            Layout.fillHeight: true

            CommentThreadList {
                id: threads
                objectName: "commentsSheetThreads"
                anchors.fill: parent
                postId: sheet.postId
                onMovementStarted: sheet.forceActiveFocus()
                onReplyRequested: (commentId, authorName) => controller.setReplyTarget(commentId, authorName)
                ScrollBar.vertical: ScrollBar {}
                leading: Component {
                    PostCard {
                        objectName: "commentsSheetPost"
                        postId: sheet.postId
                        detailMode: true
                        languageCode: L10n.languageCode
                        onCommentTapped: composer.focusField()
                    }
                }
            }
        }

        Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: Theme.border }
        CommentComposer {
            id: composer
            Layout.fillWidth: true
            controller: controller
            texts: sheet.texts
            hint: sheet.texts.commentHint
            replyHint: sheet.texts.replyHint
        }
    }
}
