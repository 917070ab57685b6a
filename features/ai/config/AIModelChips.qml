import QtQuick
import Tessaly.Ai

// Suggestion chips for one model field: the chip equal to the trimmed field
// is selected, and tapping another hands its id back.
Flow {
    id: chips

    property var models: []
    property string current
    signal chosen(string model)

    spacing: 6
    Repeater {
        model: chips.models
        AIChoiceChip {
            required property string modelData
            objectName: "modelChip_" + modelData
            text: modelData
            selected: chips.current.trim() === modelData
            onPicked: if (!selected) chips.chosen(modelData)
        }
    }
}
