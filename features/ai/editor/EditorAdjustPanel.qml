import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Ai

// The adjust tool: four sliders from -100 to 100 in steps of 5; the photo
// follows each move at once.
ColumnLayout {
    id: panel

    required property MediaEditorController editor

    spacing: 2

    Repeater {
        model: [
            { field: "brightness", label: "Độ sáng" },
            { field: "contrast", label: "Tương phản" },
            { field: "saturation", label: "Bão hoà" },
            { field: "warmth", label: "Nhiệt độ" }
        ]
        RowLayout {
            id: row
            required property var modelData
            readonly property int shown: panel.editor.percent(panel.editor[modelData.field])
            Layout.fillWidth: true
            spacing: 8

            Text {
                Layout.preferredWidth: 84
                text: row.modelData.label
                textFormat: Text.PlainText
                color: Theme.textPrimary
                font: Theme.bodyMedium
            }
            Slider {
                id: slider
                objectName: "editor-slider-" + row.modelData.field
                Layout.fillWidth: true
                from: -1
                to: 1
                stepSize: 0.05
                snapMode: Slider.SnapAlways
                value: panel.editor[row.modelData.field]
                onMoved: panel.editor[row.modelData.field] = value
                PlainToolTip {
                    parent: slider.handle
                    visible: slider.pressed
                    text: String(row.shown)
                }
            }
            Text {
                objectName: "editor-value-" + row.modelData.field
                Layout.preferredWidth: 36
                horizontalAlignment: Text.AlignRight
                text: String(row.shown)
                textFormat: Text.PlainText
                color: Theme.textSecondary
                font: Theme.bodyMedium
            }
        }
    }
}
