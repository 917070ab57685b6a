import QtQuick
import QtQuick.Controls
import Tessaly.App

// A choice or filter chip of the room forms: tinted and outlined while checked.
AbstractButton {
    id: chip

    property color tint: Theme.accentText

    checkable: false
    implicitHeight: 34
    implicitWidth: label.implicitWidth + 24
    opacity: enabled ? 1 : 0.5
    background: Rectangle {
        radius: 17
        color: chip.checked ? Qt.rgba(chip.tint.r, chip.tint.g, chip.tint.b, 0.14) : "transparent"
        border.color: chip.checked ? chip.tint : Theme.border
    }
    contentItem: Text {
        id: label
        text: chip.text
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        color: chip.checked ? chip.tint : Theme.textPrimary
        font: Theme.labelLarge
    }
}
