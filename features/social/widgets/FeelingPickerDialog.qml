import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Social

// The composer's feeling picker: a tap on one of the seven feelings hands
// its text (emoji, a space, the label) to chosen and closes; closing keeps
// the composer's feeling.
ComposerBuilderDialog {
    id: dialog
    objectName: "feelingPicker"

    signal chosen(string feeling)

    texts: labels.texts
    iconName: "mood"
    heading: texts.feelingTitle
    maxWidth: 440
    maxHeight: 480

    ComposerPickerLabels {
        id: labels
        languageCode: L10n.languageCode
    }
    FeelingPickerController { id: feelings }

    Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: Theme.border }
    Repeater {
        model: feelings.options
        ColumnLayout {
            id: row
            required property var modelData
            required property int index
            Layout.fillWidth: true
            spacing: 0
            ItemDelegate {
                objectName: "feeling" + row.index
                Layout.fillWidth: true
                onClicked: {
                    dialog.chosen(row.modelData.text)
                    dialog.close()
                }
                contentItem: RowLayout {
                    spacing: 12
                    Text {
                        text: row.modelData.emoji
                        textFormat: Text.PlainText
                        font.family: Theme.emojiFontFamily
                        font.pixelSize: 26
                    }
                    Text {
                        objectName: "feelingLabel" + row.index
                        Layout.fillWidth: true
                        text: row.modelData.label
                        textFormat: Text.PlainText
                        color: Theme.textPrimary
                        font.family: Theme.fontFamily
                        font.pixelSize: 15
                    }
                }
            }
            Rectangle {
                visible: row.index < feelings.options.length - 1
                Layout.fillWidth: true
                implicitHeight: 1
                color: Qt.alpha(Theme.border, 0.5)
            }
        }
    }
    Item { implicitHeight: 8 }
}
