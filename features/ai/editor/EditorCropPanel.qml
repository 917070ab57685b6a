import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Ai

// The crop tool: the crop shapes, the turn, the mirror and the crop reset.
ColumnLayout {
    id: panel

    required property MediaEditorController editor

    spacing: 10

    Flow {
        Layout.fillWidth: true
        spacing: 6
        Repeater {
            model: panel.editor.aspectLabels
            AIChoiceChip {
                required property string modelData
                required property int index
                objectName: "editor-aspect-" + modelData
                text: modelData
                selected: panel.editor.aspect === index
                onPicked: panel.editor.chooseAspect(index)
            }
        }
    }
    RowLayout {
        Layout.fillWidth: true
        spacing: 8
        Button {
            objectName: "editor-rotate"
            text: "Xoay 90°"
            icon.source: "qrc:/qt/qml/Tessaly/Widgets/icons/rotate_right.svg"
            onClicked: panel.editor.rotate()
        }
        Button {
            objectName: "editor-flip"
            text: "Lật ngang"
            icon.source: "qrc:/qt/qml/Tessaly/Widgets/icons/flip.svg"
            icon.color: Theme.textPrimary
            onClicked: panel.editor.flip()
        }
        Button {
            objectName: "editor-clear-crop"
            text: "Bỏ cắt"
            flat: true
            onClicked: panel.editor.clearCrop()
        }
    }
    Text {
        Layout.fillWidth: true
        text: "Kéo khung để di chuyển, kéo góc để đổi kích thước."
        wrapMode: Text.Wrap
        color: Theme.textSecondary
        font: Theme.bodySmall
    }
}
