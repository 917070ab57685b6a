import QtQuick
import QtQuick.Controls
import Tessaly.App
import Tessaly.Widgets

// A one-line field of the feed's sheets in the theme's colours.
TextField {
    id: field
    PlainPlaceholder { field: field }
    color: Theme.textPrimary
    placeholderTextColor: Theme.textTertiary
    font.family: Theme.fontFamily
    font.pixelSize: 14
    background: Rectangle {
        radius: 10
        color: Theme.background
        border.color: field.activeFocus ? Theme.primary : Theme.border
    }
}
