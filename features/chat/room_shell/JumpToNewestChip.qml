import QtQuick
import Tessaly.App
import Tessaly.Widgets

// The chip that brings the list back to its newest message.
Rectangle {
    id: chip
    objectName: "jumpToNewestChip"
    property string text
    signal activated()
    width: content.implicitWidth + 24
    height: 36
    radius: 18
    color: Theme.primary

    Row {
        id: content
        anchors.centerIn: parent
        spacing: 4
        Column {
            anchors.verticalCenter: parent.verticalCenter
            spacing: -10
            Repeater {
                model: 2
                VeskaIcon {
                    width: 16
                    height: 16
                    name: "expand_more"
                    color: Theme.onPrimary
                }
            }
        }
        Text {
            objectName: "jumpToNewestText"
            anchors.verticalCenter: parent.verticalCenter
            text: chip.text
            textFormat: Text.PlainText
            color: Theme.onPrimary
            font: Theme.labelMedium
        }
    }
    TapHandler {
        onTapped: chip.activated()
    }
}
