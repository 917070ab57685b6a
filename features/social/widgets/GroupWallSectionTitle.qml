import QtQuick
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets

// A section's title in the wall's sheets.
Item {
    id: title

    property string icon
    property string text

    Layout.fillWidth: true
    implicitHeight: Math.max(18, label.implicitHeight)

    VeskaIcon {
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        width: 18
        height: 18
        name: title.icon
        color: Theme.primary
    }
    Text {
        id: label
        anchors.left: parent.left
        anchors.leftMargin: 24
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        text: title.text
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: Theme.textPrimary
        font.family: Theme.fontFamily
        font.pixelSize: 14
        font.bold: true
    }
}
