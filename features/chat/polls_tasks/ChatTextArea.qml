import QtQuick
import QtQuick.Controls
import Tessaly.App
import Tessaly.Widgets

// A multi-line field of the poll, task and thread views in the theme's colours.
TextArea {
    id: area
    color: Theme.textPrimary
    placeholderTextColor: Theme.textTertiary
    selectionColor: Theme.primary
    font.family: Theme.fontFamily
    font.pixelSize: 14
    wrapMode: TextEdit.Wrap
    PlainPlaceholder { field: area }
    background: Rectangle {
        implicitHeight: 38
        radius: 8
        color: Theme.isDark ? Qt.rgba(1, 1, 1, 0.06) : "#F8FAFC"
        border.color: area.activeFocus ? Theme.primary : Theme.border
    }
}
