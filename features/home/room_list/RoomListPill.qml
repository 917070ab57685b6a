import QtQuick
import Tessaly.App

// A small rounded count or label pill of a room row.
Rectangle {
    id: pill

    property string text
    property color textColor: "white"
    property string tooltip

    implicitWidth: Math.max(18, label.implicitWidth + 10)
    implicitHeight: 18
    radius: height / 2

    Text {
        id: label
        anchors.centerIn: parent
        text: pill.text
        textFormat: Text.PlainText
        color: pill.textColor
        font.pixelSize: 11
        font.bold: true
    }
}
