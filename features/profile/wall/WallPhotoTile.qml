import QtQuick
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Social

// One picture of the wall, cropped to a square: the homeserver's media, or
// a file of the own posts; a grey square for anything it may not load.
Item {
    id: tile

    // {entry, source, file} as the wall lists its media.
    required property var media
    property real radius: 6

    signal opened(string source)

    readonly property string source: media ? media.source : ""
    readonly property bool isFile: source.startsWith("file:")

    Rectangle {
        anchors.fill: parent
        radius: tile.radius
        color: Theme.isDark ? "#1E293B" : "#E2E8F0"
    }
    SocialPicture {
        anchors.fill: parent
        fill: true
        radius: tile.radius
        corners: 15
        avatarUrl: tile.isFile ? "" : tile.source
    }
    Image {
        anchors.fill: parent
        visible: tile.isFile
        fillMode: Image.PreserveAspectCrop
        asynchronous: true
        sourceSize.width: width * 2
        source: tile.isFile ? tile.source : ""
    }
    TapHandler {
        onTapped: tile.opened(tile.source)
    }
}
