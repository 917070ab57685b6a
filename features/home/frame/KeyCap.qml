import QtQuick
import Tessaly.App
import Tessaly.Widgets

// One key of a combination, drawn as a key cap.
Rectangle {
    id: cap

    property string label
    property bool isDark: Theme.isDark

    implicitWidth: Math.max(28, text.implicitWidth + 14)
    implicitHeight: text.implicitHeight + 8
    radius: 6
    color: isDark ? "#2A2F3A" : "#FFFFFF"
    border.width: 1
    border.color: isDark ? "#444B5A" : "#D5D9E0"

    SoftShadow {
        anchors.fill: parent
        z: -1
        radius: cap.radius
        blur: 3
        offsetY: 1
    }

    Text {
        id: text
        anchors.centerIn: parent
        text: cap.label
        textFormat: Text.PlainText
        color: cap.isDark ? "#E6E8EC" : "#2B2F36"
        font.family: "monospace"
        font.pixelSize: 11
        font.bold: true
    }
}
