pragma Singleton
import QtQuick

// Makes and opens the share sheet of a post, and drops it once closed. Made
// here rather than in the card: a list may drop the card while the sheet is open.
QtObject {
    property Component sheet: null

    // The opener's item receives what the sheet says as it closes.
    function open(overlay, postId, opener) {
        if (!sheet)
            sheet = Qt.createComponent("SharePostSheet.qml")
        const made = sheet.createObject(overlay, {postId: postId, closedView: opener})
        made.closed.connect(() => made.destroy())
        made.open()
        return made
    }
}
