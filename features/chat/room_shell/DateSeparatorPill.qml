import QtQuick
import Tessaly.App

// A day or session separator above a message row.
Item {
    id: pill
    property string text
    implicitHeight: label.implicitHeight + 8 + 32
    implicitWidth: label.implicitWidth + 24

    Rectangle {
        anchors.centerIn: parent
        width: label.implicitWidth + 24
        height: label.implicitHeight + 8
        radius: height / 2
        color: Theme.surface
        Text {
            id: label
            objectName: "separatorText"
            anchors.centerIn: parent
            text: pill.text
            textFormat: Text.PlainText
            color: Theme.textSecondary
            font.pixelSize: 10
            font.weight: Font.Medium
        }
    }
}
