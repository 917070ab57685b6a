import QtQuick

// A plain-text tooltip of the item it is declared in, made only while it is
// shown: a tip of its own in every button and row is a popup each, and most
// are never shown.
Loader {
    id: tip

    property string text
    property bool shown: false
    property int delay: 0
    property int timeout: -1

    active: shown
    sourceComponent: PlainToolTip {
        parent: tip.parent
        text: tip.text
        delay: tip.delay
        timeout: tip.timeout
        // Shown once its delay is set, so that the delay holds.
        Component.onCompleted: visible = true
    }
}
