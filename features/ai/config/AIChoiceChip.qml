import QtQuick
import QtQuick.Controls
import Tessaly.App

// One choice chip: tinted and bold while selected.
AbstractButton {
    id: chip

    property bool selected: false
    signal picked()

    implicitHeight: 32
    implicitWidth: label.implicitWidth + 24
    opacity: enabled ? 1 : 0.5
    onClicked: picked()

    background: Rectangle {
        radius: 16
        color: chip.selected ? Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, 0.15) : Theme.surface
        border.color: chip.selected ? Theme.primary : Theme.border
    }
    contentItem: Text {
        id: label
        text: chip.text
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        color: chip.selected ? Theme.accentText : Theme.textPrimary
        font.family: Theme.fontFamily
        font.pixelSize: 13
        font.bold: chip.selected
    }
}
