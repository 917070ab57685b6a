pragma Singleton
import QtQuick

// Makes and opens the comments sheet of a post, and drops it once closed.
// The sheet is made here rather than by the card that asks: a list drops or
// reuses its cards as the feed changes, and a sheet made in a card's context
// would stop following the feed the moment its card went away.
QtObject {
    // By its file, not its type: the sheet shows a card, which opens sheets here.
    property Component sheet: null

    function open(overlay, postId, autoFocus) {
        if (!sheet)
            sheet = Qt.createComponent("PostCommentsSheet.qml")
        const made = sheet.createObject(overlay, {postId: postId, autoFocus: autoFocus})
        made.closed.connect(() => made.destroy())
        made.open()
        return made
    }
}
