import QtQuick
import QtQuick.Controls
import Tessaly.App

// A borderless button whose label is text in the theme's primary colour.
AbstractButton {
    id: link

    property int pixelSize: 14

    padding: 8
    opacity: enabled ? 1 : 0.5
    background: Rectangle {
        radius: 8
        color: link.hovered ? Qt.alpha(Theme.primary, 0.08) : "transparent"
    }
    contentItem: Text {
        text: link.text
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        color: Theme.accentText
        font.family: Theme.fontFamily
        font.pixelSize: link.pixelSize
        font.weight: Font.DemiBold
    }
}
