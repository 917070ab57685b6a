import QtQuick
import Tessaly.App

// A filter choice; its selection is fixed, so a tap changes nothing.
Rectangle {
    id: chip
    property string label
    property bool selected: false

    width: text.implicitWidth + 28
    height: 34
    radius: 17
    color: selected ? Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, 0.12) : "transparent"
    border.color: selected ? Theme.primary : Theme.border

    Text {
        id: text
        objectName: "filterChipLabel"
        anchors.centerIn: parent
        text: chip.label
        textFormat: Text.PlainText
        color: chip.selected ? Theme.accentText : Theme.textPrimary
        font.family: Theme.fontFamily
        font.pixelSize: 14
        font.weight: chip.selected ? Font.Bold : Font.Normal
    }
    TapHandler {}
}
