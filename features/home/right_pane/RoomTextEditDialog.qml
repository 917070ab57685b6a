import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets

// Edits one text of the room (its name or topic); "Lưu thay đổi" hands the
// text to `submit`, which answers whether the dialog may close.
Popup {
    id: dialog

    property string title
    property string placeholder
    property bool multiLine: false
    // Takes the text; false keeps the dialog open.
    property var submit: text => true

    function edit(text) {
        field.text = text
        open()
        field.forceActiveFocus()
    }

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(parent ? parent.width - 48 : 400, 420)
    modal: true
    focus: true
    padding: 20
    background: Rectangle { radius: 16; color: Theme.surface }
    contentItem: ColumnLayout {
        spacing: 14
        Text {
            objectName: dialog.objectName + "Title"
            Layout.fillWidth: true
            wrapMode: Text.WordWrap
            text: dialog.title
            textFormat: Text.PlainText
            color: Theme.textPrimary
            font: Theme.titleMedium
        }
        TextArea {
            id: field
            PlainPlaceholder { field: field }
            objectName: dialog.objectName + "Field"
            Layout.fillWidth: true
            Layout.maximumHeight: dialog.multiLine ? 3 * font.pixelSize * 1.6 + topPadding + bottomPadding
                                                   : implicitHeight
            placeholderText: dialog.placeholder
            wrapMode: dialog.multiLine ? TextEdit.Wrap : TextEdit.NoWrap
            color: Theme.textPrimary
            font: Theme.bodyMedium
            Keys.onReturnPressed: event => {
                if (dialog.multiLine)
                    event.accepted = false
                else
                    save.clicked()
            }
        }
        Row {
            Layout.alignment: Qt.AlignRight
            spacing: 8
            Button {
                objectName: dialog.objectName + "Cancel"
                text: "Hủy"
                flat: true
                onClicked: dialog.close()
            }
            Button {
                id: save
                objectName: dialog.objectName + "Confirm"
                text: "Lưu thay đổi"
                palette.buttonText: Theme.accentText
                onClicked: {
                    const text = field.text
                    if (dialog.submit(text))
                        dialog.close()
                }
            }
        }
    }
}
