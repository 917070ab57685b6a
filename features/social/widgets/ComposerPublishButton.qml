import QtQuick
import QtQuick.Controls
import Tessaly.App
import Tessaly.Widgets

// An app bar's text action of the composer's pages (publish, done): in the
// primary colour, a small spinner in its place while busy.
ToolButton {
    id: button

    property bool busy: false

    enabled: !busy
    implicitWidth: Math.max(64, label.implicitWidth + 24)
    contentItem: Item {
        implicitWidth: label.implicitWidth
        implicitHeight: label.implicitHeight
        Text {
            id: label
            objectName: "publishLabel"
            anchors.centerIn: parent
            visible: !button.busy
            text: button.text
            textFormat: Text.PlainText
            color: Theme.accentText
            font.family: Theme.fontFamily
            font.pixelSize: 15
            font.weight: Font.Bold
        }
        BusyIndicator {
            objectName: "publishSpinner"
            anchors.centerIn: parent
            visible: button.busy
            running: visible
            width: 20
            height: 20
        }
    }
}
