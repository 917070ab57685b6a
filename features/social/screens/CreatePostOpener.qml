pragma Singleton
import QtQuick

// The one way to open the post composer as a dialog: over the screen of
// context, with the initial action, files, mentions and target wall named
// in options. Returns the dialog; its finished signal tells when it closed.
QtObject {
    property Component dialog: null

    function show(context, options) {
        if (!dialog)
            dialog = Qt.createComponent("CreatePostDialog.qml")
        const made = dialog.createObject(context, {parameters: options ?? {}, opener: context})
        made.finished.connect(() => made.destroy())
        made.open()
        return made
    }
}
