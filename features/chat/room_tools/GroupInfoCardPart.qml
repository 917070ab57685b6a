import QtQuick
import Tessaly.App

// A band of the members' card on the group info page: the page's list draws
// the card in bands, its header the top and each member's line its own, so
// that only the lines in sight are made.
Item {
    property bool topEdge: false
    property bool bottomEdge: false

    clip: true

    Rectangle {
        // Pushes the corners and borders of the edges the band lacks out of it.
        readonly property real overhang: 16
        y: parent.topEdge ? 0 : -overhang
        width: parent.width
        height: parent.height + (parent.topEdge ? 0 : overhang) + (parent.bottomEdge ? 0 : overhang)
        radius: 12
        color: Theme.surface
        border.color: Theme.border
    }
}
