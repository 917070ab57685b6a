import QtQuick
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets

// A section's title in the wall's sheets.
RowLayout {
    id: title

    property string icon
    property string text

    Layout.fillWidth: true
    spacing: 6
    VeskaIcon { name: title.icon; color: Theme.primary; width: 18; height: 18 }
    Text {
        Layout.fillWidth: true
        text: title.text
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: Theme.textPrimary
        font.family: Theme.fontFamily
        font.pixelSize: 14
        font.bold: true
    }
}
