import QtQuick
import QtQuick.Controls
import Tessaly.App
import Tessaly.Widgets

// A multi-line plain-text field of the feed's sheets in the theme's colours.
TextArea {
    id: area
    PlainPlaceholder { field: area }
    wrapMode: TextEdit.Wrap
    textFormat: TextEdit.PlainText
    color: Theme.textPrimary
    placeholderTextColor: Theme.textTertiary
    font.family: Theme.fontFamily
    font.pixelSize: 14
    background: Rectangle {
        radius: 10
        color: Theme.background
        border.color: area.activeFocus ? Theme.primary : Theme.border
    }
}
