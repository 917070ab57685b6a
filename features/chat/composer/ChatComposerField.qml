import QtQuick
import QtQuick.Controls
import Tessaly.App
import Tessaly.Chat
import Tessaly.Widgets

// The composer's text field: it shows the controller's text and hands every
// edit, caret move and key to it.
ScrollView {
    id: scroller

    required property ChatComposerController controller
    property int maxLines: 6
    property alias placeholderText: field.placeholderText
    readonly property alias field: field
    // Returns whether it took the paste; otherwise the text is pasted here.
    property var pasteFilter: null

    function focusField() { field.forceActiveFocus() }

    implicitHeight: Math.min(field.implicitHeight,
                             fontMetrics.lineSpacing * maxLines + field.topPadding + field.bottomPadding)

    FontMetrics { id: fontMetrics; font: field.font }

    TextArea {
        id: field
        objectName: "chatComposerField"

        property bool pulling: false
        property bool pushing: false

        function pull() {
            pulling = true
            if (text !== scroller.controller.text)
                text = scroller.controller.text
            const start = scroller.controller.selectionStart
            const end = scroller.controller.selectionEnd
            if (start >= 0 && end >= 0 && (start !== selectionStart || end !== selectionEnd)) {
                if (start === end)
                    cursorPosition = start
                else
                    select(start, end)
            }
            pulling = false
        }
        // The controller's echo of a push is not pulled back: the field may be mid-edit.
        function push() {
            if (pulling)
                return
            pushing = true
            scroller.controller.setFieldValue(text, selectionStart, selectionEnd)
            pushing = false
            // The controller may have rewritten what was typed (an emoticon).
            if (text !== scroller.controller.text)
                pull()
        }

        // A selection survives a click on the toolbar, which formats it.
        persistentSelection: true
        wrapMode: TextEdit.Wrap
        textFormat: TextEdit.PlainText
        font.family: Theme.fontFamily
        font.pixelSize: 14
        background: null
        cursorDelegate: RestingCaret { }
        Component.onCompleted: pull()
        PlainPlaceholder { field: scroller.field }
        onTextChanged: push()
        onCursorPositionChanged: push()
        onSelectionStartChanged: push()
        onSelectionEndChanged: push()
        Keys.onPressed: (event) => {
            if (event.matches(StandardKey.Paste) && typeof scroller.pasteFilter === "function"
                    && scroller.pasteFilter()) {
                event.accepted = true
                return
            }
            event.accepted = scroller.controller.handleKey(event.key, event.modifiers, field.preeditText.length > 0)
        }

        Connections {
            target: scroller.controller
            function onValueChanged() {
                if (!field.pushing)
                    field.pull()
            }
            function onFocusRequested() { field.forceActiveFocus() }
        }
    }
}
