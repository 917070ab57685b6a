import QtQuick
import QtQuick.Controls
import Tessaly.App
import Tessaly.Widgets

// The box the room media viewer shows in place of an item it cannot show:
// an amber icon, the item's name, why, and the buttons given.
Rectangle {
    id: card

    property string icon
    property string name
    property string message
    default property alias buttons: buttonRow.data

    width: Math.min(360, parent ? parent.width - 48 : 360)
    height: column.implicitHeight + 40
    radius: 16
    color: "#1E293B"

    Column {
        id: column
        anchors.centerIn: parent
        width: parent.width - 40
        spacing: 12
        VeskaIcon { anchors.horizontalCenter: parent.horizontalCenter; width: 56; height: 56; name: card.icon; color: "#F59E0B" }
        Text {
            objectName: "mediaCardName"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: card.name
            textFormat: Text.PlainText
            wrapMode: Text.WrapAnywhere
            maximumLineCount: 2
            elide: Text.ElideRight
            font.family: Theme.fontFamily
            font.pixelSize: 15
            font.bold: true
            color: "white"
        }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: card.message
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            font.family: Theme.fontFamily
            font.pixelSize: 13
            color: Qt.rgba(1, 1, 1, 0.7)
        }
        Row {
            id: buttonRow
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 12
        }
    }
}
