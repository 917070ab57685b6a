import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Profile

// The organisation's six cover photos in a grid of three columns; a tile
// closes the sheet and asks for its photo by its place in the list.
WallSheet {
    id: sheet
    objectName: "wallPresetCoversSheet"

    signal presetChosen(int index)

    RowLayout {
        Layout.fillWidth: true
        Layout.leftMargin: 16
        Layout.rightMargin: 8
        Text {
            objectName: "wallPresetCoversTitle"
            Layout.fillWidth: true
            text: "Chọn ảnh bìa mẫu"
            textFormat: Text.PlainText
            color: Theme.textPrimary
            font.family: Theme.fontFamily
            font.pixelSize: 16
            font.bold: true
        }
        ToolButton {
            objectName: "wallPresetCoversClose"
            onClicked: sheet.close()
            contentItem: VeskaIcon { name: "close"; color: Theme.textPrimary }
        }
    }
    GridLayout {
        id: grid
        Layout.fillWidth: true
        Layout.margins: 16
        columns: 3
        rowSpacing: 10
        columnSpacing: 10
        Repeater {
            model: CoverPhotos.presets
            delegate: Item {
                id: tile
                required property var modelData
                required property int index
                objectName: "wallPreset" + index
                Layout.fillWidth: true
                Layout.preferredWidth: (grid.width - 20) / 3
                Layout.preferredHeight: Layout.preferredWidth / 1.4
                Image {
                    anchors.fill: parent
                    source: tile.modelData.url
                    fillMode: Image.PreserveAspectCrop
                    asynchronous: true
                    clip: true
                }
                Rectangle {
                    anchors.fill: parent
                    gradient: Gradient {
                        GradientStop { position: 0.0; color: "transparent" }
                        GradientStop { position: 1.0; color: Qt.rgba(0, 0, 0, 0.7) }
                    }
                }
                Text {
                    objectName: "wallPresetLabel"
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    anchors.margins: 6
                    text: tile.modelData.label
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    color: "white"
                    font.family: Theme.fontFamily
                    font.pixelSize: 10
                    font.bold: true
                }
                TapHandler {
                    onTapped: {
                        sheet.close()
                        sheet.presetChosen(tile.index)
                    }
                }
            }
        }
    }
}
