import QtQuick
import QtQuick.Layouts
import Tessaly.App

// A caption above one rounded card of entries separated by thin dividers.
ColumnLayout {
    id: group

    property string caption
    // The entries; a divider is drawn above each but the first.
    default property alias entries: column.data

    Layout.fillWidth: true
    spacing: 8

    Text {
        objectName: "hubGroupCaption"
        Layout.leftMargin: 8
        Layout.topMargin: 12
        text: group.caption.toUpperCase()
        textFormat: Text.PlainText
        color: Theme.accentText
        font.family: Theme.fontFamily
        font.pixelSize: 12
        font.bold: true
        font.letterSpacing: 1.2
    }

    Rectangle {
        id: card
        Layout.fillWidth: true
        implicitHeight: column.implicitHeight
        radius: 16
        color: Theme.surface
        border.color: Theme.border
        clip: true

        ColumnLayout {
            id: column
            width: parent.width
            spacing: 0
        }

        Repeater {
            model: Math.max(0, column.visibleChildren.length - 1)
            delegate: Rectangle {
                required property int index
                x: 66
                y: column.visibleChildren[index + 1] ? column.visibleChildren[index + 1].y : 0
                width: card.width - 66
                height: 1
                color: Theme.border
                opacity: 0.6
            }
        }
    }
}
