import QtQuick

// One cell of a SampleTileGrid; its content lies 2 inside the cell.
Item {
    id: tile

    required property int index
    default property alias content: inner.data

    width: GridView.view ? GridView.view.cellWidth : 0
    height: GridView.view ? GridView.view.cellHeight : 0

    Item {
        id: inner
        anchors.fill: parent
        anchors.margins: 2
    }
}
