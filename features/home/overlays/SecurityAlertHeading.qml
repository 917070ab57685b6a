import QtQuick
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets

// The warning badge and the question or statement of a security alert.
RowLayout {
    property alias text: heading.text

    spacing: 12
    Rectangle {
        Layout.preferredWidth: 36
        Layout.preferredHeight: 36
        radius: 18
        color: "#EF4444"
        VeskaIcon {
            anchors.centerIn: parent
            width: 20
            height: 20
            name: "warning"
            color: "white"
        }
    }
    Text {
        id: heading
        Layout.fillWidth: true
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font.family: Theme.fontFamily
        font.pixelSize: 16
        font.bold: true
        color: Theme.textPrimary
    }
}
