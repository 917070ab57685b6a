import QtQuick
import Tessaly.Widgets

// A soft shadow under a rounded shape: a few widening, fading layers.
Item {
    id: shadow
    property real radius: 0
    property color color: Qt.rgba(0, 0, 0, 0.08)
    property real offsetY: 0
    property real blur: 10

    Repeater {
        model: 4
        Rectangle {
            required property int index
            readonly property real spread: shadow.blur * (index + 1) / 8
            x: -spread
            y: shadow.offsetY - spread
            width: shadow.width + 2 * spread
            height: shadow.height + 2 * spread
            radius: shadow.radius + spread
            color: Qt.rgba(shadow.color.r, shadow.color.g, shadow.color.b, shadow.color.a / 3)
        }
    }
}
