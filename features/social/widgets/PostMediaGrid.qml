import QtQuick
import Tessaly.App
import Tessaly.Social

// The pictures and videos of a post: one at full width, two squares side by
// side, or three in a 16:9 block with "+" and the rest on the third.
Item {
    id: grid

    property string postId
    // Off, the tiles let their decoded pictures go.
    property bool holdsPictures: true

    signal mediaOpened(int index)

    readonly property int count: gridState.count
    readonly property real gap: 3

    implicitHeight: gridState.count === 0 ? 0
                  : gridState.count === 1 ? single.height
                  : gridState.count === 2 ? (width - gap) / 2
                  : width * 9 / 16

    PostMediaGridState {
        id: gridState
        postId: grid.postId
    }

    function tileAt(position) { return position < gridState.tiles.length ? gridState.tiles[position] : null }

    // Only the tiles of the grid's own layout are made.
    Loader {
        id: single
        active: gridState.count === 1
        visible: active
        width: grid.width
        sourceComponent: PostImageTile {
            objectName: "postMediaSingle"
            height: mxcUrl !== "" && video ? width * 9 / 16 : implicitHeight
            mxcUrl: grid.tileAt(0) ? grid.tileAt(0).mxcUrl : ""
            pictureUrl: grid.tileAt(0) ? grid.tileAt(0).pictureUrl : ""
            video: grid.tileAt(0) ? grid.tileAt(0).isVideo : false
            corners: 0xF
            holdsPicture: grid.holdsPictures
            playsInline: true
            onOpened: index => grid.mediaOpened(index)
        }
    }

    Row {
        visible: gridState.count === 2
        spacing: grid.gap
        Repeater {
            model: gridState.count === 2 ? 2 : 0
            delegate: PostImageTile {
                required property int index
                objectName: "postMediaTile" + index
                width: (grid.width - grid.gap) / 2
                height: width
                mediaIndex: index
                mxcUrl: grid.tileAt(index) ? grid.tileAt(index).mxcUrl : ""
                pictureUrl: grid.tileAt(index) ? grid.tileAt(index).pictureUrl : ""
                video: grid.tileAt(index) ? grid.tileAt(index).isVideo : false
                // left corners, then right corners
                corners: index === 0 ? 0x9 : 0x6
                holdsPicture: grid.holdsPictures
                onOpened: position => grid.mediaOpened(position)
            }
        }
    }

    Loader {
        active: gridState.count >= 3
        visible: active
        anchors.fill: parent
        sourceComponent: Item {

            PostImageTile {
                id: large
                objectName: "postMediaTileLarge"
                width: (grid.width - grid.gap) * 2 / 3
                height: parent.height
                mediaIndex: 0
                mxcUrl: grid.tileAt(0) ? grid.tileAt(0).mxcUrl : ""
                pictureUrl: grid.tileAt(0) ? grid.tileAt(0).pictureUrl : ""
                video: grid.tileAt(0) ? grid.tileAt(0).isVideo : false
                corners: 0x9
                holdsPicture: grid.holdsPictures
                onOpened: index => grid.mediaOpened(index)
            }
            Column {
                x: large.width + grid.gap
                width: grid.width - x
                spacing: grid.gap
                Repeater {
                    model: gridState.count >= 3 ? 2 : 0
                    delegate: PostImageTile {
                        required property int index
                        objectName: "postMediaTileSide" + index
                        width: parent.width
                        height: (grid.height - grid.gap) / 2
                        mediaIndex: index + 1
                        mxcUrl: grid.tileAt(index + 1) ? grid.tileAt(index + 1).mxcUrl : ""
                        pictureUrl: grid.tileAt(index + 1) ? grid.tileAt(index + 1).pictureUrl : ""
                        video: grid.tileAt(index + 1) ? grid.tileAt(index + 1).isVideo : false
                        corners: index === 0 ? 0x2 : 0x4
                        holdsPicture: grid.holdsPictures
                        onOpened: position => grid.mediaOpened(position)

                        Item {
                            objectName: "postMediaOverflow"
                            anchors.fill: parent
                            visible: parent.index === 1 && gridState.overflowText !== ""
                            PostTileShape {
                                anchors.fill: parent
                                corners: 0x4
                                color: "black"
                                opacity: 0.55
                                // One layer, so the corner pieces do not darken twice.
                                layer.enabled: true
                            }
                            Text {
                                objectName: "postMediaOverflowText"
                                anchors.centerIn: parent
                                text: gridState.overflowText
                                textFormat: Text.PlainText
                                color: "white"
                                font.family: Theme.fontFamily
                                font.pixelSize: 20
                                font.bold: true
                            }
                        }
                    }
                }
            }
        }
    }
}
