import QtQuick
import QtQuick.Controls

// Takes every key event that no focused view handled; Escape pops the top
// page of the navigator when it can be popped.
FocusScope {
    id: fallback

    property StackView navigator: null

    focus: true

    Keys.onPressed: (event) => {
        if (event.key !== Qt.Key_Escape || event.isAutoRepeat || !fallback.navigator) {
            event.accepted = false
            return
        }
        if (fallback.navigator.depth > 1)
            fallback.navigator.pop()
        event.accepted = true
    }
}
