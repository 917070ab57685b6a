import QtQuick
import QtQuick.Controls
import Tessaly.App
import Tessaly.Ai

// The filter tool: one tile per preset, the photo coloured by that preset alone.
ListView {
    id: strip

    required property MediaEditorController editor

    implicitHeight: 104
    orientation: ListView.Horizontal
    spacing: 10
    clip: true
    model: editor.filterLabels
    delegate: Item {
        id: tile
        required property string modelData
        required property int index
        readonly property bool current: strip.editor.filter === index
        objectName: "editor-filter-" + index
        width: 72
        height: strip.height

        FilterThumbnail {
            id: thumbnail
            width: 72
            height: 72
            editor: strip.editor
            preset: tile.index
        }
        Rectangle {
            anchors.fill: thumbnail
            radius: 10
            color: "transparent"
            border.width: 2.5
            border.color: tile.current ? Theme.primary : "transparent"
        }
        Text {
            anchors.top: thumbnail.bottom
            anchors.topMargin: 6
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: tile.modelData
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            color: tile.current ? Theme.accentText : Theme.textPrimary
            font: Theme.bodySmall
        }
        TapHandler { onTapped: strip.editor.filter = tile.index }
    }
}
