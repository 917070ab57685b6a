import QtQuick
import Tessaly.App

// A titled block of the hub, with an optional action text at the right that does nothing yet.
Column {
    id: section
    property string title
    property string actionText
    default property alias content: holder.data

    spacing: 12

    Item {
        width: parent.width
        height: heading.implicitHeight
        Text {
            id: heading
            text: section.title
            textFormat: Text.PlainText
            color: Theme.textPrimary
            font.family: Theme.fontFamily
            font.pixelSize: 17
            font.weight: Font.Bold
        }
        Text {
            visible: section.actionText.length > 0
            anchors.right: parent.right
            anchors.verticalCenter: heading.verticalCenter
            text: section.actionText
            textFormat: Text.PlainText
            color: Theme.accentText
            font.family: Theme.fontFamily
            font.pixelSize: 14
        }
    }
    Column {
        id: holder
        width: parent.width
        spacing: 12
    }
}
