import QtQuick
import QtQuick.Controls
import Tessaly.App
import Tessaly.Home

// The shortcut help as a modal dialog; a click outside closes it.
Popup {
    id: dialog
    objectName: "keyboardShortcutsHelpDialog"

    function show() {
        open()
    }

    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    focus: true
    padding: 0
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside

    background: Rectangle {
        radius: 16
        color: Theme.surface
    }

    contentItem: KeyboardShortcutsView {
        implicitWidth: 560
        implicitHeight: 640
        radius: 16
        showClose: true
        onClose: dialog.close()
    }
}
