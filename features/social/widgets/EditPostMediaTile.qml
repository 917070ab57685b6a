import QtQuick
import QtQuick.Controls
import Qt5Compat.GraphicalEffects
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Social

// One square of the editor's grid: a dark tile with a play icon for a
// video, else the picture (our homeserver's, or the picked file's own), a
// broken picture when it cannot load; the round remove button at the top
// right takes it out at once.
Item {
    id: tile

    required property var entry
    property string removeName

    signal removeRequested()

    readonly property bool broken: !entry.video && (entry.localSource !== ""
                                                    ? local.status === Image.Error
                                                    : picture.status === AvatarImage.Error || entry.pictureUrl === "")

    Rectangle {
        anchors.fill: parent
        radius: 10
        color: "#1E293B"
        visible: tile.entry.video || tile.broken
        VeskaIcon {
            objectName: tile.entry.video ? "editTileVideo" : "editTileBroken"
            anchors.centerIn: parent
            width: 36
            height: 36
            name: tile.entry.video ? "play_circle" : "broken_image"
            color: "white"
        }
    }
    SocialPicture {
        id: picture
        objectName: "editTilePicture"
        anchors.fill: parent
        visible: !tile.entry.video && tile.entry.localSource === ""
        avatarUrl: visible ? tile.entry.pictureUrl : ""
        fill: true
        radius: 10
    }
    Image {
        id: local
        objectName: "editTileLocal"
        anchors.fill: parent
        visible: !tile.entry.video && tile.entry.localSource !== "" && status !== Image.Error
        source: tile.entry.localSource
        fillMode: Image.PreserveAspectCrop
        asynchronous: true
        // Rounded as the homeserver's pictures are.
        layer.enabled: true
        layer.effect: OpacityMask {
            maskSource: Rectangle { width: local.width; height: local.height; radius: 10 }
        }
    }
    RoundButton {
        objectName: "editTileRemove"
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: 4
        width: 26
        height: 26
        padding: 0
        Accessible.name: tile.removeName
        background: Rectangle { radius: 13; color: Qt.rgba(0, 0, 0, 0.6) }
        contentItem: VeskaIcon { name: "close"; color: "white"; width: 14; height: 14 }
        onClicked: tile.removeRequested()
    }
}
