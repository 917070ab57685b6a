import QtQuick
import QtQuick.Controls
import Tessaly.App
import Tessaly.Settings
import Tessaly.Widgets

// The debug logs page as a modal sheet over 90 % of the window; the page is
// made afresh each time the sheet opens, so its filter and search start over.
// The page's messages float in the sheet, above the modal layer.
Popup {
    id: sheet

    parent: Overlay.overlay
    modal: true
    width: parent ? parent.width : 0
    height: parent ? parent.height * 0.9 : 0
    y: parent ? parent.height - height : 0
    padding: 0
    background: Item {}

    contentItem: SnackBarHost {
        objectName: "debugLogsSheetMessages"
        clip: true
        Rectangle {
            id: mask
            anchors.fill: parent
            anchors.bottomMargin: -24
            radius: 24
            color: Theme.background
            clip: true
        }
        Loader {
            objectName: "debugLogsSheetPage"
            anchors.fill: parent
            anchors.topMargin: 8
            active: sheet.opened || sheet.visible
            sourceComponent: DebugLogsScreen {}
        }
    }
}
