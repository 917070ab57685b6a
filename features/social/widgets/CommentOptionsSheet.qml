import QtQuick
import QtQuick.Controls
import Tessaly.App
import Tessaly.Widgets

// The bottom sheet of one comment: its reactions, reply and copy, and for the
// user's own comment edit and delete.
Popup {
    id: sheet

    required property var actions
    required property var labels
    property var comment: ({})
    property var options: ({})
    readonly property var texts: labels.texts

    signal replyChosen(var comment)
    signal editChosen(var comment)

    function openFor(row) {
        comment = row
        options = actions.options(row.id)
        open()
    }

    objectName: "commentOptionsSheet"
    parent: Overlay.overlay
    modal: true
    width: parent ? Math.min(parent.width, 560) : 0
    height: implicitHeight
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? parent.height - height : 0
    padding: 12
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    background: Rectangle { color: Theme.surface; radius: 16 }

    contentItem: Column {
        spacing: 6

        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 40
            height: 4
            radius: 2
            color: Theme.border
        }
        Rectangle {
            width: parent.width
            height: reactionBar.implicitHeight + 12
            radius: height / 2
            color: Theme.isDark ? "#1E293B" : "#F8FAFC"
            CommentReactionBar {
                id: reactionBar
                objectName: "commentOptionsReactions"
                anchors.centerIn: parent
                spacing: Math.max(0, (parent.width - 12 - 7 * implicitHeight) / 6)
                reactions: sheet.actions.reactions
                current: sheet.options.userReaction ?? -1
                onPicked: index => {
                    sheet.close()
                    sheet.actions.react(sheet.comment.id, index)
                }
            }
        }
        CommentOptionRow {
            objectName: "commentOptionReply"
            iconName: "reply"
            iconColor: Theme.primary
            text: sheet.options.replyText ?? ""
            onClicked: {
                sheet.close()
                sheet.replyChosen(sheet.comment)
            }
        }
        CommentOptionRow {
            objectName: "commentOptionCopy"
            iconName: "copy"
            text: sheet.texts.copyComment
            onClicked: {
                sheet.close()
                sheet.actions.copyText(sheet.comment.id)
            }
        }
        CommentOptionRow {
            objectName: "commentOptionEdit"
            visible: sheet.options.isOwn === true
            iconName: "edit"
            iconColor: Theme.primary
            text: sheet.texts.editComment
            onClicked: {
                sheet.close()
                sheet.editChosen(sheet.comment)
            }
        }
        CommentOptionRow {
            objectName: "commentOptionDelete"
            visible: sheet.options.isOwn === true
            iconName: "delete"
            iconColor: "#EF4444"
            textColor: "#EF4444"
            text: sheet.texts.deleteComment
            onClicked: {
                sheet.close()
                sheet.actions.remove(sheet.comment.id)
            }
        }
    }
}
