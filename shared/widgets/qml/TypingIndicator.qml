import QtQuick
import Tessaly.Widgets

// Three dots that rise and fall in turn while someone types.
Row {
    id: root

    property color dotColor: "#64748B"
    property real phase: 0

    // A running animation redraws the whole window every frame, seen or not.
    NumberAnimation on phase {
        running: root.visible
        from: 0
        to: 1
        duration: 1200
        loops: Animation.Infinite
    }

    Repeater {
        model: 3
        Item {
            required property int index
            width: 8
            height: 5
            Rectangle {
                objectName: "typing-dot"
                x: 1.5
                width: 5
                height: 5
                radius: 2.5
                color: root.dotColor
                transform: Translate { y: IndicatorRules.typingDotOffset(root.phase, index) }
            }
        }
    }
}
