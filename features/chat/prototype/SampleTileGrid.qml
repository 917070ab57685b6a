import QtQuick

// Sample tiles in columns, 4 apart and 4 from the edges: each delegate
// takes a cell (SampleTile) and draws 2 inside its edges.
GridView {
    id: grid

    property int columns: 3
    // Width over height of a tile.
    property real aspect: 1
    property int count: 0

    clip: true
    leftMargin: 2
    rightMargin: 2
    topMargin: 2
    bottomMargin: 2
    cellWidth: Math.floor((width - 4) / columns)
    cellHeight: cellWidth / aspect
    model: count
}
