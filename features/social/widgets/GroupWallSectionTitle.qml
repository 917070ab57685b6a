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
    VeskaIcon {
        name: title.icon
        color: Theme.primary
        Layout.preferredWidth: 18
        Layout.preferredHeight: 18
        Layout.alignment: Qt.AlignVCenter
    }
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
