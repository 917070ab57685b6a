import QtQuick

// One row of the photos tab: up to three square tiles, 4 px apart.
Item {
    id: row

    required property var media
    // The index of the row's first picture.
    required property int first

    signal opened(string source)

    readonly property real tileSize: (width - 16 - 8) / 3

    implicitHeight: tileSize + (first === 0 ? 12 : 4)

    Row {
        x: 8
        y: row.first === 0 ? 8 : 0
        spacing: 4
        Repeater {
            model: Math.min(3, row.media.length - row.first)
            WallPhotoTile {
                required property int index
                objectName: "wallPhoto" + (row.first + index)
                width: row.tileSize
                height: row.tileSize
                media: row.media[row.first + index]
                onOpened: source => row.opened(source)
            }
        }
    }
}
