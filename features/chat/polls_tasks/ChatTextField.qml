import QtQuick
import QtQuick.Controls
import Tessaly.App
import Tessaly.Widgets

// A one-line field of the poll, task and thread views in the theme's colours.
TextField {
    id: field
    PlainPlaceholder { field: field }
    color: Theme.textPrimary
    placeholderTextColor: Theme.textTertiary
    selectionColor: Theme.primary
    font.family: Theme.fontFamily
    font.pixelSize: 14
    leftPadding: 10
    background: Rectangle {
        implicitHeight: 38
        radius: 8
        color: Theme.isDark ? Qt.rgba(1, 1, 1, 0.06) : "#F8FAFC"
        border.color: field.activeFocus ? Theme.primary : Theme.border
    }
}
