import QtQuick
import QtQuick.Controls
import Tessaly.App
import Tessaly.Home

// Draws the app and, above it, the update prompt the update service's state
// calls for: the blocking modal for a mandatory update, else the card.
Item {
    id: overlay

    default property alias child: content.data
    property bool monitoringStarted: false

    AppUpdatePromptController {
        id: prompt
        objectName: "appUpdatePromptController"
        languageCode: L10n.languageCode
    }

    Item {
        id: content
        objectName: "appUpdatePromptContent"
        anchors.fill: parent
    }

    // The checks start once the app has drawn, so they never delay start-up.
    Connections {
        target: overlay.Window.window
        enabled: !overlay.monitoringStarted
        function onFrameSwapped() {
            overlay.monitoringStarted = true
            prompt.startMonitoring()
        }
    }

    // In the window's overlay layer, so the prompt lies above every dialog too;
    // the app root fills the window, so the layer has the app's size.
    Item {
        id: promptLayer
        objectName: "appUpdatePromptLayer"
        // Asked of the wrapper: this item is in no window until it has a parent.
        parent: overlay.Overlay.overlay
        z: 1000
        width: overlay.width
        height: overlay.height

        // Keyed by the build: a newer release replaces the card with a new one.
        Repeater {
            model: prompt.prompt === AppUpdatePromptController.Card ? [prompt.cardKey] : []
            delegate: AppUpdateCard {
                objectName: "appUpdateCard"
                controller: prompt
                compact: promptLayer.width < 640
                x: compact ? 12 : promptLayer.width - width - 16
                y: compact ? 8 : 16
                width: compact ? promptLayer.width - 24 : Math.min(400, promptLayer.width - 32)
            }
        }

        AppUpdateMandatoryModal {
            objectName: "appUpdateModal"
            anchors.fill: parent
            visible: prompt.prompt === AppUpdatePromptController.Modal
            controller: prompt
        }
    }
}
