import QtQuick
import Tessaly.Widgets

// One quality criterion of the last frame: a green check when met.
Row {
    id: chip

    property string label
    property bool ok: false

    spacing: 4
    VeskaIcon {
        anchors.verticalCenter: parent.verticalCenter
        name: chip.ok ? "check_circle" : "radio_unchecked"
        color: chip.ok ? "#10B981" : Qt.rgba(1, 1, 1, 0.4)
        implicitWidth: 14
        implicitHeight: 14
    }
    Text {
        anchors.verticalCenter: parent.verticalCenter
        text: chip.label
        textFormat: Text.PlainText
        font.pixelSize: 11
        color: chip.ok ? "white" : Qt.rgba(1, 1, 1, 0.45)
    }
}
