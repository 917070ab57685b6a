import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Chat

// Picks sample tiles in order; the done button closes with their indices.
PrototypeScreen {
    id: screen
    objectName: "mediaPickerScreen"

    // The selected tile indices, in the order they were chosen.
    property var selected: []

    function toggle(index) {
        const at = selected.indexOf(index)
        selected = at >= 0 ? selected.filter(tile => tile !== index) : selected.concat([index])
    }

    title: "Chọn ảnh/video"
    barActions: ToolButton {
        objectName: "mediaPickerDone"
        enabled: screen.selected.length > 0
        contentItem: Text {
            text: "Xong (" + screen.selected.length + ")"
            textFormat: Text.PlainText
            font.family: Theme.fontFamily
            font.pixelSize: 15
            font.bold: true
            color: screen.selected.length > 0 ? Theme.accentText : Theme.textSecondary
        }
        onClicked: screen.finish(screen.selected.slice())
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0
        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 8
            Layout.preferredHeight: 48
            spacing: 4
            Text {
                text: "Gần đây"
                font.family: Theme.fontFamily
                font.pixelSize: 16
                font.weight: Font.Bold
                color: Theme.textPrimary
            }
            VeskaIcon { implicitWidth: 24; implicitHeight: 24; name: "arrow_drop_down"; color: Theme.textPrimary }
            Item { Layout.fillWidth: true }
            // The samples have no camera behind them.
            ToolButton {
                objectName: "mediaPickerCamera"
                Accessible.name: "Máy ảnh"
                contentItem: VeskaIcon { implicitWidth: 24; implicitHeight: 24; name: "photo_camera"; color: Theme.textPrimary }
            }
        }
        SampleTileGrid {
            objectName: "mediaPickerGrid"
            Layout.fillWidth: true
            Layout.fillHeight: true
            columns: 3
            count: 30
            delegate: SampleTile {
                id: tile
                objectName: "mediaPickerTile_" + index
                readonly property int order: screen.selected.indexOf(index) + 1
                SamplePicture {
                    anchors.fill: parent
                    variation: tile.index
                    opacity: tile.order > 0 ? 0.55 : 1
                }
                SampleBadge {
                    visible: tile.index % 5 === 0
                    anchors.top: parent.top
                    anchors.right: parent.right
                    anchors.margins: 6
                    text: "0:30"
                }
                Rectangle {
                    visible: tile.order > 0
                    anchors.centerIn: parent
                    width: 28
                    height: 28
                    radius: 14
                    color: Theme.primary
                    border.color: "white"
                    border.width: 2
                    Text {
                        objectName: "mediaPickerOrder"
                        anchors.centerIn: parent
                        text: tile.order
                        textFormat: Text.PlainText
                        font.family: Theme.fontFamily
                        font.pixelSize: 13
                        font.bold: true
                        color: "white"
                    }
                }
                TapHandler { onTapped: screen.toggle(tile.index) }
            }
        }
    }
}
