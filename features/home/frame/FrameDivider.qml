import QtQuick
import Tessaly.App

// The strip between two columns of the frame: dragged sideways it resizes
// them, a double click restores the default width.
Item {
    id: divider

    readonly property bool hovered: area.containsMouse
    readonly property bool dragging: area.pressed && area.moved

    // The horizontal distance since the last report.
    signal dragged(real distance)
    signal resetRequested()

    width: 5

    Rectangle {
        anchors.fill: parent
        color: Theme.primary
        opacity: 0.6
        visible: divider.hovered || divider.dragging
    }
    Rectangle {
        anchors.horizontalCenter: parent.horizontalCenter
        width: 1
        height: parent.height
        visible: !(divider.hovered || divider.dragging)
        color: Theme.border
    }

    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.SplitHCursor
        preventStealing: true

        // In window coordinates: the strip itself moves as the width follows.
        property real lastX: 0
        property bool moved: false

        onPressed: mouse => {
            lastX = mapToItem(null, mouse.x, mouse.y).x
            moved = false
        }
        onPositionChanged: mouse => {
            if (!pressed)
                return
            const x = mapToItem(null, mouse.x, mouse.y).x
            if (x === lastX)
                return
            moved = true
            divider.dragged(x - lastX)
            lastX = x
        }
        onDoubleClicked: divider.resetRequested()
    }
}
