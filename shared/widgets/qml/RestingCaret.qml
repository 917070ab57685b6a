import QtQuick

// A text field's caret (its cursorDelegate) that blinks after each edit or
// caret move and stays lit once the field has been left alone for a while.
// The field's own blink repaints it on every flash, delegate or not, so at
// rest the field's caret is switched off and this one is drawn lit instead:
// an idle window draws no frames.
Rectangle {
    id: caret

    // How long it blinks after the last edit or caret move.
    property int blinkMs: 10000
    property bool lit: true
    // The blinking ended while the field kept its focus.
    property bool resting: false

    function wake() {
        if (resting) {
            resting = false
            parent.cursorVisible = true
        }
        lit = true
        blinking.restart()
    }
    function rest() {
        if (!parent || !parent.cursorVisible)
            return
        lit = true
        resting = true
        parent.cursorVisible = false
    }

    width: 1
    color: parent ? parent.color : "black"
    visible: parent ? lit && (parent.cursorVisible || resting) : false

    Connections {
        target: caret.parent
        function onCursorPositionChanged() { caret.wake() }
        function onTextChanged() { caret.wake() }
        function onCursorVisibleChanged() {
            if (caret.parent.cursorVisible)
                caret.wake()
        }
        function onActiveFocusChanged() {
            if (!caret.parent.activeFocus)
                caret.resting = false
        }
    }
    Timer {
        id: blinking
        interval: caret.blinkMs
        running: true
        onTriggered: caret.rest()
    }
    Timer {
        interval: Math.max(1, Qt.styleHints.cursorFlashTime / 2)
        repeat: true
        running: blinking.running && Qt.styleHints.cursorFlashTime > 0 && caret.parent !== null
                 && caret.parent.cursorVisible
        onTriggered: caret.lit = !caret.lit
    }
}
