import QtQuick

// A filled box of a media tile with only the corners whose bits `corners`
// sets rounded (1 top left, 2 top right, 4 bottom right, 8 bottom left).
Item {
    id: shape

    property color color
    property int corners: 0
    readonly property real radius: 10

    Rectangle {
        anchors.fill: parent
        radius: shape.corners !== 0 ? shape.radius : 0
        color: shape.color
    }
    Repeater {
        model: shape.corners !== 0 ? 4 : 0
        delegate: Rectangle {
            required property int index
            visible: !(shape.corners & (1 << index))
            x: index === 1 || index === 2 ? shape.width - width : 0
            y: index >= 2 ? shape.height - height : 0
            width: Math.min(shape.radius, shape.width / 2)
            height: Math.min(shape.radius, shape.height / 2)
            color: shape.color
        }
    }
}
