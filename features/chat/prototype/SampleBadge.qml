import QtQuick
import Tessaly.App

// A short white text on translucent black over a sample tile.
Rectangle {
    objectName: "sampleBadge"
    property alias text: label.text

    width: label.implicitWidth + 8
    height: label.implicitHeight + 4
    radius: 4
    color: Qt.rgba(0, 0, 0, 0.55)
    Text {
        id: label
        textFormat: Text.PlainText
        objectName: "sampleBadgeText"
        anchors.centerIn: parent
        font.family: Theme.fontFamily
        font.pixelSize: 11
        color: "white"
    }
}
