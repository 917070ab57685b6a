import QtQuick
import Tessaly.Widgets
import QtQuick.Controls
import Tessaly.App

// The app's stadium-shaped button; without a pressed action it is disabled.
Button {
    id: control

    enum Variant { Primary, Secondary, Text, Outline }

    property int variant: VeskaButton.Primary
    property var pressedAction: null
    property string iconName
    readonly property bool raised: variant === VeskaButton.Primary || variant === VeskaButton.Secondary
    readonly property color foreground: {
        if (variant === VeskaButton.Primary)
            return enabled ? "white" : Qt.rgba(1, 1, 1, 0.7)
        if (!enabled)
            return Qt.rgba(Theme.onSurface.r, Theme.onSurface.g, Theme.onSurface.b, 0.38)
        return variant === VeskaButton.Secondary ? "white" : Theme.accentText
    }

    enabled: pressedAction !== null
    implicitHeight: 56
    leftPadding: 24
    rightPadding: 24
    onClicked: pressedAction()

    font.family: Theme.fontFamily
    font.pixelSize: 14
    font.weight: Font.Medium
    font.letterSpacing: 0.05

    background: Rectangle {
        objectName: "veskaButtonBackground"
        radius: height / 2
        color: {
            if (control.variant === VeskaButton.Primary)
                return control.enabled ? Theme.primary : Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, 0.5)
            if (control.variant === VeskaButton.Secondary)
                return control.enabled ? "#1C2E24" : Qt.rgba(Theme.onSurface.r, Theme.onSurface.g, Theme.onSurface.b, 0.12)
            return "transparent"
        }
        border.width: control.variant === VeskaButton.Outline ? 1 : 0
        border.color: Theme.primary
    }

    contentItem: Item {
        implicitWidth: row.implicitWidth
        implicitHeight: row.implicitHeight
        Row {
            id: row
            anchors.centerIn: parent
            spacing: 8
            VeskaIcon {
                visible: control.iconName.length > 0
                anchors.verticalCenter: parent.verticalCenter
                width: 20
                height: 20
                name: control.iconName
                color: control.foreground
            }
            Text {
                objectName: "veskaButtonLabel"
                anchors.verticalCenter: parent.verticalCenter
                text: control.text
                textFormat: Text.PlainText
                font: control.font
                // A line box of 1.4 with the text centred in it.
                height: Math.ceil(1.4 * font.pixelSize)
                verticalAlignment: Text.AlignVCenter
                color: control.foreground
            }
        }
    }
}
