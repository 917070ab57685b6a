import QtQuick
import QtQuick.Controls
import Tessaly.App
import Tessaly.Widgets

// The app bar's publish action of the event and survey pages: a text button
// in the primary colour, a small spinner in its place while publishing.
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
            color: Theme.primary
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
