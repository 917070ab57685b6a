import QtQuick
import QtQuick.Controls
import Tessaly.App
import Tessaly.Widgets

// A button of the message dialogs: text in the accent colour, or filled with
// it (or with `fill`) when highlighted.
AppButton {
    id: button
    property color fill: Theme.primary
    flat: !highlighted
    font.family: Theme.fontFamily
    palette.buttonText: highlighted ? "white" : Theme.accentText
    background: Rectangle {
        implicitWidth: 64
        implicitHeight: 34
        radius: 8
        color: button.highlighted ? (button.down ? Qt.darker(button.fill, 1.2) : button.fill)
                                  : (button.down || button.hovered ? Qt.rgba(button.fill.r, button.fill.g, button.fill.b, 0.12)
                                                                   : "transparent")
    }
}
