import QtQuick
import QtQuick.Controls
import Tessaly.Widgets

// A round call button with its icon and, below it, an optional label.
Item {
    id: button

    property real diameter: 72
    property real iconSize: 30
    property string iconName
    property color fill: "#EF4444"
    property color iconColor: "white"
    property string label
    property color labelColor: "white"
    property real labelSize: 13

    signal activated()

    implicitWidth: Math.max(diameter, caption.implicitWidth)
    implicitHeight: diameter + (label !== "" ? caption.implicitHeight + 8 : 0)
    Accessible.role: Accessible.Button
    Accessible.name: label

    Rectangle {
        objectName: button.objectName + "Circle"
        anchors.horizontalCenter: parent.horizontalCenter
        width: button.diameter
        height: button.diameter
        radius: width / 2
        color: button.fill
        opacity: tap.pressed ? 0.8 : 1
        VeskaIcon {
            anchors.centerIn: parent
            width: button.iconSize
            height: button.iconSize
            name: button.iconName
            color: button.iconColor
        }
        TapHandler {
            id: tap
            onTapped: button.activated()
        }
    }
    Text {
        id: caption
        objectName: button.objectName + "Label"
        visible: button.label !== ""
        anchors.horizontalCenter: parent.horizontalCenter
        y: button.diameter + 8
        text: button.label
        textFormat: Text.PlainText
        color: button.labelColor
        font.pixelSize: button.labelSize
    }
}
