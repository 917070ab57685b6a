import QtQuick
import QtQuick.Controls
import Tessaly.App
import Tessaly.Auth
import Tessaly.Widgets

// The advanced-settings toggle and, while it is open, the homeserver field
// with its discovery.
Column {
    id: settings

    required property LoginController controller
    readonly property LoginHomeserverChoice homeserver: controller.homeserver

    spacing: 12

    AbstractButton {
        objectName: "advancedSettingsToggle"
        implicitWidth: contentItem.implicitWidth + 20
        implicitHeight: 36
        onClicked: settings.controller.advancedSettingsShown = !settings.controller.advancedSettingsShown
        background: Rectangle {
            radius: 10
            color: Theme.surface
            border.width: 1
            border.color: Theme.border
        }
        contentItem: Row {
            leftPadding: 10
            spacing: 6
            VeskaIcon {
                anchors.verticalCenter: parent.verticalCenter
                width: 18
                height: 18
                name: settings.controller.advancedSettingsShown ? "expand_less" : "expand_more"
                color: Theme.textSecondary
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: L10n.advancedSettings
                textFormat: Text.PlainText
                color: Theme.textSecondary
                font.family: Theme.fontFamily
                font.pixelSize: 13
                font.weight: Font.Medium
            }
        }
    }

    Column {
        objectName: "homeserverSettings"
        visible: settings.controller.advancedSettingsShown
        width: settings.width
        spacing: 8

        Text {
            text: L10n.matrixServer
            textFormat: Text.PlainText
            color: Theme.textPrimary
            font.family: Theme.fontFamily
            font.pixelSize: 13
            font.weight: Font.DemiBold
        }

        LoginTextField {
            objectName: "homeserverField"
            width: parent.width
            iconName: "dns"
            placeholder: settings.homeserver.publicMatrixDomain
            errorKey: settings.controller.homeserverError
            text: settings.homeserver.text
            onTextChanged: settings.homeserver.text = text
            onAccepted: settings.homeserver.discover()

            BusyIndicator {
                objectName: "homeserverDiscovering"
                // The default ring is drawn in a dark tone that vanishes on dark themes.
                palette.dark: Theme.primary
                visible: settings.homeserver.discovering
                running: visible
                width: 28
                height: 28
            }
            ToolButton {
                id: discoverButton
                objectName: "homeserverDiscoverButton"
                visible: !settings.homeserver.discovering
                width: 40
                height: 40
                PlainToolTip {
                    visible: discoverButton.hovered
                    text: L10n.checkServer
                }
                contentItem: VeskaIcon { name: "search"; color: Theme.primary }
                onClicked: settings.homeserver.discover()
            }
        }

        Rectangle {
            objectName: "discoveredHomeserver"
            visible: settings.homeserver.discoveredBaseUrl.length > 0
            width: parent.width
            height: discoveredRow.implicitHeight + 20
            radius: 10
            color: Qt.rgba(Theme.success.r, Theme.success.g, Theme.success.b, 0.12)
            border.width: 1
            border.color: Theme.success
            Row {
                id: discoveredRow
                anchors.verticalCenter: parent.verticalCenter
                x: 12
                spacing: 8
                VeskaIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 18
                    height: 18
                    name: "check_circle"
                    color: Theme.success
                }
                Text {
                    objectName: "discoveredHomeserverUrl"
                    anchors.verticalCenter: parent.verticalCenter
                    width: settings.width - 62
                    elide: Text.ElideMiddle
                    text: settings.homeserver.discoveredBaseUrl
                    textFormat: Text.PlainText
                    color: Theme.success
                    font.family: Theme.fontFamily
                    font.pixelSize: 13
                }
            }
        }
    }
}
