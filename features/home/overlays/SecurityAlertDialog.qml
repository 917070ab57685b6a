import QtQuick
import QtQuick.Controls
import Tessaly.App

// A dialog of the own account's security alerts: the theme's surface under
// the theme's text, whatever the style's own dialog colours.
Dialog {
    parent: Overlay.overlay
    anchors.centerIn: parent
    width: 440
    modal: true
    padding: 24
    palette.window: Theme.surface
    palette.windowText: Theme.textPrimary
    palette.buttonText: Theme.textPrimary
    palette.button: Theme.surface
    background: Rectangle {
        radius: 16
        color: Theme.surface
        border.color: Theme.border
    }
}
