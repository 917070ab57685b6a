import QtQuick
import QtQuick.Controls
import Tessaly.App

// The encryption screens' modal dialog: centred over the window, in the
// theme's surface colour.
Dialog {
    parent: Overlay.overlay
    anchors.centerIn: parent
    width: parent ? Math.min(parent.width - 48, 460) : 0
    modal: true
    padding: 20
    topPadding: 12
    palette.windowText: Theme.textPrimary
    palette.buttonText: Theme.textPrimary
    palette.button: Theme.surface
    palette.highlight: Theme.primary
    palette.highlightedText: "white"
    background: Rectangle {
        radius: 16
        color: Theme.surface
        border.color: Theme.border
    }
}
