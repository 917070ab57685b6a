import QtQuick
import QtQuick.Controls
import Tessaly.App

// A button of the settings pages in the theme's primary colour: its text
// alone, or white on a filled pill.
Button {
    id: button

    property bool filled: false
    property bool outlined: false

    implicitHeight: filled ? 44 : 34
    leftPadding: 14
    rightPadding: 14
    background: Rectangle {
        radius: button.filled ? 12 : 8
        color: button.filled ? (button.down ? Qt.darker(Theme.primary, 1.15) : Theme.primary)
                             : button.hovered ? Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, 0.10)
                             : "transparent"
        border.width: button.outlined ? 1 : 0
        border.color: Theme.primary
    }
    contentItem: Text {
        text: button.text
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
        color: button.filled ? "white" : Theme.accentText
        font.family: Theme.fontFamily
        font.pixelSize: 13
        font.bold: true
    }
}
