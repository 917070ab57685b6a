import QtQuick
import QtQuick.Controls
import Tessaly.App
import Tessaly.Widgets

// Edits the text of the user's own comment; a blank or unchanged text saves nothing.
Dialog {
    id: dialog

    required property var actions
    required property var labels
    property string commentId
    readonly property var texts: labels.texts

    function openFor(row) {
        commentId = row.id
        field.text = row.content
        open()
        field.forceActiveFocus()
    }

    objectName: "commentEditDialog"
    parent: Overlay.overlay
    modal: true
    width: parent ? Math.min(parent.width - 32, 480) : 0
    height: implicitHeight
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? (parent.height - height) / 2 : 0
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    background: Rectangle { color: Theme.surface; radius: 16 }

    header: Text {
        objectName: "commentEditTitle"
        padding: 16
        text: dialog.texts.editComment
        textFormat: Text.PlainText
        color: Theme.textPrimary
        font.family: Theme.fontFamily
        font.pixelSize: 16
        font.weight: Font.Bold
    }
    contentItem: ScrollView {
        implicitHeight: Math.min(Math.max(field.implicitHeight, 2 * 22 + 20), 5 * 22 + 20)
        TextArea {
            id: field
            objectName: "commentEditField"
            wrapMode: TextEdit.Wrap
            textFormat: TextEdit.PlainText
            placeholderText: dialog.texts.editHint
            color: Theme.textPrimary
            font.family: Theme.fontFamily
            font.pixelSize: 14
            background: Rectangle { color: Theme.isDark ? "#1E293B" : "#F1F5F9"; radius: 10 }
            PlainPlaceholder { field: field }
        }
    }
    footer: Row {
        layoutDirection: Qt.RightToLeft
        spacing: 8
        padding: 12
        Button {
            objectName: "commentEditSave"
            text: dialog.texts.saveChanges
            onClicked: {
                const text = field.text
                dialog.close()
                dialog.actions.saveEdit(dialog.commentId, text)
            }
        }
        Button {
            objectName: "commentEditCancel"
            flat: true
            text: dialog.texts.cancel
            onClicked: dialog.close()
        }
    }
}
