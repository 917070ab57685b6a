pragma Singleton
import QtQuick
import QtQuick.Controls

// Opens the post editor in a dialog over the opener's window and drops it
// once closed. Made here rather than in the card: a list may drop the card
// while the dialog is open.
QtObject {
    property Component frame: null

    // The opener's snack bars tell the outcome, while it is still shown.
    function show(opener, postId) {
        if (!frame)
            frame = Qt.createComponent("EditPostDialogFrame.qml")
        const made = frame.createObject(opener.Overlay.overlay, {postId: postId, opener: opener})
        made.closed.connect(() => made.destroy())
        made.open()
        return made
    }
}
