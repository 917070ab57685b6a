import QtQuick
import QtQuick.Controls
import Tessaly.App
import Tessaly.Widgets

// One entry of the comment options sheet.
AbstractButton {
    id: entry

    property string iconName
    property color iconColor: Theme.textPrimary
    property color textColor: Theme.textPrimary

    width: parent ? parent.width : implicitWidth
    implicitHeight: visible ? 44 : 0
    contentItem: Row {
        spacing: 12
        leftPadding: 8
        VeskaIcon {
            anchors.verticalCenter: parent.verticalCenter
            name: entry.iconName
            color: entry.iconColor
            width: 22
            height: 22
        }
        Text {
            objectName: "optionText"
            anchors.verticalCenter: parent.verticalCenter
            text: entry.text
            textFormat: Text.PlainText
            color: entry.textColor
            font.family: Theme.fontFamily
            font.pixelSize: 15
        }
    }
    background: Rectangle { color: entry.hovered ? Theme.border : "transparent"; radius: 8 }
}
