import QtQuick
import Tessaly.App
import Tessaly.Widgets

// A section header of the desktop room list: amber with an envelope for
// invitations, grey otherwise.
Item {
    id: header

    property string text
    property bool invitation: false

    implicitHeight: 28

    Row {
        anchors.left: parent.left
        anchors.leftMargin: 14
        anchors.verticalCenter: parent.verticalCenter
        spacing: 6
        VeskaIcon {
            visible: header.invitation
            anchors.verticalCenter: parent.verticalCenter
            width: 14
            height: 14
            name: "email_outline"
            color: "#F59E0B"
        }
        Text {
            objectName: "sectionHeaderText"
            anchors.verticalCenter: parent.verticalCenter
            text: header.text
            textFormat: Text.PlainText
            color: header.invitation ? "#F59E0B" : Theme.textSecondary
            font.pixelSize: 11
            font.bold: true
            font.capitalization: Font.AllUppercase
            font.letterSpacing: 0.6
        }
    }
}
