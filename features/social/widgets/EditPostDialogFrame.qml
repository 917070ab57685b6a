import QtQuick
import QtQuick.Controls
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Social

// The dialog of the post editor: a tap outside closes it; inset 16 from the
// window's sides and 20 from its top and bottom, at most 620 wide, and as
// high as its content up to 0.88 of the window high within 360..800.
Popup {
    id: dialog
    objectName: "editPostDialog"

    required property string postId
    property Item opener

    readonly property EditPostController controller: screen.controller

    modal: true
    focus: true
    padding: 0
    // A save that is running when it closes finishes without a word.
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    width: parent ? Math.min(620, parent.width - 32) : 0
    readonly property real maxHeight: parent ? Math.min(parent.height - 40, Math.max(360, Math.min(800, parent.height * 0.88))) : 0
    height: Math.min(maxHeight, screen.implicitHeight)
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? (parent.height - height) / 2 : 0
    background: Rectangle {
        radius: 18
        color: Theme.surface
        border.width: 1
        border.color: Theme.border
    }

    contentItem: EditPostScreen {
        id: screen
        postId: dialog.postId
        isDialog: true
        messageContext: dialog.opener
        onCloseRequested: dialog.close()
    }
    onOpened: screen.focusText()
}
