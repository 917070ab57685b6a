import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Profile

// The bio editor: at most 120 characters as the user sees them, on up to
// three lines.
WallAiDialog {
    id: dialog
    objectName: "bioEditorDialog"

    property string initialBio
    // Opens the AI bio dialog instead.
    signal aiRequested()

    titleText: "Chỉnh sửa tiểu sử"
    iconName: "edit"

    contentItem: ColumnLayout {
        spacing: 8
        TextArea {
            id: field
            objectName: "bioEditorField"
            Layout.fillWidth: true
            Layout.preferredHeight: 96
            text: dialog.initialBio
            textFormat: TextEdit.PlainText
            placeholderText: "Nhập vài dòng giới thiệu bản thân..."
            wrapMode: TextArea.Wrap
            font.family: Theme.fontFamily
            font.pixelSize: 15
            PlainPlaceholder { field: field }
            onTextChanged: {
                const limited = dialog.controller.limitedBioDraft(text)
                if (limited !== text) {
                    const position = Math.min(cursorPosition, limited.length)
                    text = limited
                    cursorPosition = position
                }
            }
        }
        Text {
            objectName: "bioEditorCounter"
            Layout.alignment: Qt.AlignRight
            text: dialog.controller.bioLength(field.text) + "/120"
            textFormat: Text.PlainText
            color: Theme.textSecondary
            font.family: Theme.fontFamily
            font.pixelSize: 12
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            Button {
                objectName: "bioEditorAi"
                flat: true
                icon.source: "qrc:/qt/qml/Tessaly/Widgets/icons/auto_awesome.svg"
                icon.color: dialog.accent
                palette.buttonText: dialog.accent
                text: "AI Gợi ý"
                onClicked: {
                    dialog.close()
                    dialog.aiRequested()
                }
            }
            Item { Layout.fillWidth: true }
            Button {
                objectName: "bioEditorCancel"
                flat: true
                text: "Hủy"
                onClicked: dialog.close()
            }
            Button {
                objectName: "bioEditorSave"
                highlighted: true
                text: "Lưu"
                onClicked: dialog.controller.saveEditedBio(dialog.token, field.text)
            }
        }
    }
}
