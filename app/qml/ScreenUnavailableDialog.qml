import QtQuick
import QtQuick.Controls
import Tessaly.App
import Tessaly.Widgets

// The page that says a screen is not built yet, for screens that open as a
// dialog over the current page. The dialog is made on its first present():
// every screen that offers one holds it, and most never show it.
OnDemand {
    function present(screen, parameters) {
        get().present(screen, parameters)
    }

    sourceComponent: Popup {
        id: dialog
        objectName: "screenUnavailableDialog"

        function present(screen, parameters) {
            page.screen = screen
            page.parameters = parameters || ({})
            open()
        }

        parent: Overlay.overlay
        anchors.centerIn: parent
        width: parent ? Math.min(parent.width - 48, 480) : 0
        height: 220
        modal: true
        focus: true
        padding: 0
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
        Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, 0.5) }

        background: Rectangle {
            radius: 16
            color: Theme.background
            border.color: Theme.border
        }

        contentItem: Item {
            ScreenUnavailablePage {
                id: page
                objectName: "screenUnavailableDialogPage"
                anchors.fill: parent
                anchors.bottomMargin: 48
                color: "transparent"
                routeName: screen
            }
            VeskaButton {
                objectName: "screenUnavailableDialogClose"
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.bottom: parent.bottom
                anchors.bottomMargin: 12
                text: "Đóng"
                pressedAction: () => dialog.close()
            }
        }
    }
}
