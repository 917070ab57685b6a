import QtQuick
import Tessaly.App
import Tessaly.Widgets

// A small tinted label of the poll and task cards, with an optional icon.
Rectangle {
    id: chip
    property string text
    property string icon
    property color tint: Theme.primary
    property bool bold: false

    implicitWidth: row.implicitWidth + 12
    implicitHeight: 22
    radius: 11
    color: Qt.rgba(tint.r, tint.g, tint.b, 0.15)

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 4
        VeskaIcon {
            visible: chip.icon !== ""
            anchors.verticalCenter: parent.verticalCenter
            width: 12
            height: 12
            name: chip.icon
            color: chip.tint
        }
        Text {
            objectName: chip.objectName + "Text"
            anchors.verticalCenter: parent.verticalCenter
            text: chip.text
            textFormat: Text.PlainText
            color: chip.tint
            font.family: Theme.fontFamily
            font.pixelSize: 11
            font.bold: chip.bold
        }
    }
}
