import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets

// One action chip under a comment field; an active one is tinted in the
// primary colour with a thin border.
AbstractButton {
    id: chip

    property string iconName
    property string label
    property bool active: false
    readonly property color tint: active ? Theme.primary : Theme.textSecondary

    focusPolicy: Qt.NoFocus
    implicitHeight: 30
    implicitWidth: row.implicitWidth + 20
    opacity: enabled ? 1 : 0.5
    background: Rectangle {
        radius: 15
        color: chip.active ? Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, 0.1) : "transparent"
        border.width: chip.active ? 1 : 0
        border.color: Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, 0.4)
    }
    contentItem: Item {
        RowLayout {
            id: row
            anchors.centerIn: parent
            spacing: 4
            VeskaIcon { name: chip.iconName; color: chip.tint; width: 16; height: 16 }
            Text {
                text: chip.label
                textFormat: Text.PlainText
                color: chip.tint
                font.family: Theme.fontFamily
                font.pixelSize: 12
                font.weight: Font.DemiBold
            }
        }
    }
}
