import QtQuick
import QtQuick.Controls
import Tessaly.App
import Tessaly.Social

// The share sheet of a post as a modal sheet from the bottom of the window,
// at most 85 % of its height, with its own rounded top.
Popup {
    id: sheet
    objectName: "sharePostSheet"

    property string postId
    // Where its closing messages go: the item that opened it.
    property Item closedView: null
    readonly property alias panel: panel

    modal: true
    focus: true
    width: parent ? Math.min(680, parent.width) : 0
    height: parent ? Math.min(parent.height * 0.85, panel.implicitHeight) : 0
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? parent.height - height : 0
    padding: 0
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    background: Rectangle {
        color: Theme.surface
        radius: 20
        // Only the top corners are round.
        Rectangle {
            anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
            height: 20
            color: parent.color
        }
    }

    contentItem: SharePostPanel {
        id: panel
        postId: sheet.postId
        closedView: sheet.closedView
        onCloseRequested: sheet.close()
    }
}
