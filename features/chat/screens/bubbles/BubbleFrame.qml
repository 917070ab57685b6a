import QtQuick

// A box whose four corners each have their own radius, with an even border:
// four clipped quarters, each showing the corner of a full-size rectangle.
Item {
    id: frame

    // Top left, top right, bottom left, bottom right.
    property var corners: [0, 0, 0, 0]
    property color fill: "transparent"
    property color borderColor: "transparent"
    property real borderWidth: 0

    readonly property real leftWidth: Math.floor(width / 2)
    readonly property real topHeight: Math.floor(height / 2)

    Repeater {
        model: 4
        Item {
            required property int index
            readonly property bool atRight: index % 2 === 1
            readonly property bool atBottom: index >= 2
            x: atRight ? frame.leftWidth : 0
            y: atBottom ? frame.topHeight : 0
            width: atRight ? frame.width - frame.leftWidth : frame.leftWidth
            height: atBottom ? frame.height - frame.topHeight : frame.topHeight
            clip: true
            Rectangle {
                x: parent.atRight ? -frame.leftWidth : 0
                y: parent.atBottom ? -frame.topHeight : 0
                width: frame.width
                height: frame.height
                radius: frame.corners[parent.index] || 0
                color: frame.fill
                border.color: frame.borderColor
                border.width: frame.borderWidth
            }
        }
    }
}
