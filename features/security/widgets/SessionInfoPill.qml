import QtQuick
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets

// One line of the current device's card: an icon, the label and its value.
RowLayout {
    property string iconName
    property string label
    property string value

    spacing: 8
    VeskaIcon { width: 16; height: 16; name: parent.iconName; color: Theme.textSecondary }
    Text {
        Layout.fillWidth: true
        elide: Text.ElideRight
        text: parent.label + ": " + parent.value
        textFormat: Text.PlainText
        color: Theme.textPrimary
        font.family: Theme.fontFamily
        font.pixelSize: 13
    }
}
