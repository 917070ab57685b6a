import QtQuick

// A band across the top or the bottom of a rounded card, rounded on the
// card's side only (clipping keeps to rectangles), filled left to right.
Item {
    id: band

    property color from
    property color to: from
    property real radius: 0
    property bool atTop: true

    Rectangle {
        anchors.fill: parent
        radius: band.radius
        gradient: fill
    }
    // Squares off the side that meets the card's middle.
    Rectangle {
        y: band.atTop ? band.height / 2 : 0
        width: parent.width
        height: parent.height / 2
        gradient: fill
    }
    Gradient {
        id: fill
        orientation: Gradient.Horizontal
        GradientStop { position: 0; color: band.from }
        GradientStop { position: 1; color: band.to }
    }
}
