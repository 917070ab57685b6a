import QtQuick
import QtQuick.Controls

// A call page on the root navigator over the dark call background: it
// closes once, and gives way in place to the page that follows it.
Rectangle {
    id: page

    readonly property color callBackground: "#0B1220"

    // Takes this page, and whatever lies above it, off its navigator.
    function closePage() {
        const navigator = page.StackView.view
        const index = page.StackView.index
        if (navigator && index > 0)
            navigator.pop(navigator.get(index - 1), StackView.Immediate)
    }
    // The page of the view (a QML file's address) with its properties in
    // place of this one.
    function replaceWith(viewUrl, properties) {
        const navigator = page.StackView.view
        if (navigator && page.StackView.index >= 0)
            navigator.replace(page, viewUrl, properties, StackView.Immediate)
    }

    color: callBackground
    focus: true
}
