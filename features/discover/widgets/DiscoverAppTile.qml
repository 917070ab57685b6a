import QtQuick
import Tessaly.App
import Tessaly.Widgets

// One utility entry: its icon on a tint of its colour, its title below.
Item {
    id: tile
    property var app: ({})
    readonly property color tint: app.colour || "#64748B"
    signal tapped()

    Rectangle {
        id: square
        anchors.horizontalCenter: parent.horizontalCenter
        width: 52
        height: 52
        radius: 14
        color: Qt.rgba(tile.tint.r, tile.tint.g, tile.tint.b, 0.1)
        VeskaIcon {
            anchors.centerIn: parent
            width: 24
            height: 24
            name: tile.app.icon || ""
            color: tile.tint
        }
    }
    Text {
        objectName: "discoverAppTitle"
        anchors.top: square.bottom
        anchors.topMargin: 8
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        text: tile.app.title || ""
        textFormat: Text.PlainText
        elide: Text.ElideRight
        maximumLineCount: 1
        color: Theme.textPrimary
        font.family: Theme.fontFamily
        font.pixelSize: 13
    }
    TapHandler { onTapped: tile.tapped() }
}
