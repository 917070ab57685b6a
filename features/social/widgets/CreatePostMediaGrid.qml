import QtQuick
import QtQuick.Controls
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Social

// The composer's photos and videos: three square cells a row, 8 apart, laid
// out whole in the body; a video as a dark cell with its name, each with a
// round "×" that removes it.
Grid {
    id: grid
    objectName: "createPostMediaGrid"

    required property CreatePostController controller
    required property var texts

    columns: 3
    spacing: 8
    readonly property real cell: Math.max(0, (width - 2 * spacing) / 3)

    Repeater {
        model: grid.controller.media
        Rectangle {
            id: tile
            required property var modelData
            required property int index
            objectName: "createPostMediaCell" + index
            width: grid.cell
            height: grid.cell
            radius: 10
            clip: true
            gradient: Gradient {
                GradientStop { position: 0; color: tile.modelData.isVideo ? "#1E293B" : Theme.background }
                GradientStop { position: 1; color: tile.modelData.isVideo ? "#0F172A" : Theme.background }
            }

            Image {
                id: picture
                objectName: "createPostMediaImage"
                visible: !tile.modelData.isVideo
                anchors.fill: parent
                source: tile.modelData.isVideo ? "" : tile.modelData.previewUrl
                sourceSize.width: 360
                fillMode: Image.PreserveAspectCrop
                asynchronous: true
            }
            BusyIndicator {
                visible: !tile.modelData.isVideo && picture.status === Image.Loading
                running: visible
                anchors.centerIn: parent
                width: 24
                height: 24
            }
            Column {
                visible: tile.modelData.isVideo
                anchors.centerIn: parent
                width: parent.width - 16
                spacing: 6
                VeskaIcon {
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: 44
                    height: 44
                    name: "play_circle"
                    color: "white"
                }
                Text {
                    objectName: "createPostVideoName"
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: tile.modelData.name !== "" ? tile.modelData.name : grid.texts.videoClip
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    color: "white"
                    font.family: Theme.fontFamily
                    font.pixelSize: 12
                }
            }
            Rectangle {
                visible: tile.modelData.isVideo
                x: 6
                y: 6
                width: badge.implicitWidth + 10
                height: 18
                radius: 4
                color: "#EF4444"
                Text {
                    id: badge
                    anchors.centerIn: parent
                    text: grid.texts.videoBadge
                    textFormat: Text.PlainText
                    color: "white"
                    font.family: Theme.fontFamily
                    font.pixelSize: 10
                    font.bold: true
                }
            }
            ToolButton {
                objectName: "createPostMediaRemove" + tile.index
                anchors { top: parent.top; right: parent.right; margins: 4 }
                implicitWidth: 26
                implicitHeight: 26
                padding: 0
                Accessible.name: grid.texts.mediaRemove
                background: Rectangle { radius: 13; color: Qt.rgba(0, 0, 0, 0.55) }
                contentItem: VeskaIcon { name: "close"; color: "white"; width: 16; height: 16 }
                onClicked: grid.controller.removeMedia(tile.index)
            }
        }
    }
}
