import QtQuick
import Tessaly.App
import Tessaly.Widgets

// A centred icon over a text in the secondary colour, with room for an action.
Column {
    id: empty

    property string iconName
    property string text
    default property alias actions: actionRow.data

    spacing: 12

    VeskaIcon {
        anchors.horizontalCenter: parent.horizontalCenter
        width: 64
        height: 64
        name: empty.iconName
        color: Theme.textSecondary
    }
    Text {
        objectName: "emptyText"
        anchors.horizontalCenter: parent.horizontalCenter
        text: empty.text
        textFormat: Text.PlainText
        color: Theme.textSecondary
        font.family: Theme.fontFamily
        font.pixelSize: 16
    }
    Row {
        id: actionRow
        anchors.horizontalCenter: parent.horizontalCenter
    }
}
