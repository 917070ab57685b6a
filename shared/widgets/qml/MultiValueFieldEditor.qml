import QtQuick
import Tessaly.Widgets
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App

// Edits a multi-valued contact field one value a row.
ColumnLayout {
    id: editor

    required property MultiValueInputGroup group
    property string title
    property string rowLabel
    property string hint
    property string addLabel
    property string iconName
    property color accent: Theme.primary
    // Qt.ImhNone: plain text, or multi-line text with more than one line.
    property int inputMethodHints: Qt.ImhNone
    property int lines: 1
    property string helperText

    // A row was added or removed.
    signal changed()

    spacing: 8

    RowLayout {
        Layout.fillWidth: true
        VeskaIcon { width: 20; height: 20; name: editor.iconName; color: editor.accent }
        Text {
            Layout.fillWidth: true
            text: editor.title
            textFormat: Text.PlainText
            color: Theme.textPrimary
            font.bold: true
        }
        AbstractButton {
            id: addButton
            objectName: "addRowButton"
            padding: 4
            onClicked: {
                editor.group.addRow()
                editor.changed()
            }
            contentItem: Row {
                spacing: 4
                VeskaIcon { width: 18; height: 18; name: "add_circle"; color: editor.accent }
                Text { text: editor.addLabel; textFormat: Text.PlainText; color: editor.accent; anchors.verticalCenter: parent.verticalCenter }
            }
        }
    }

    Repeater {
        model: editor.group.rowCount
        RowLayout {
            id: fieldRow
            required property int index
            Layout.fillWidth: true
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                Text {
                    objectName: "rowLabel"
                    text: editor.rowLabel + (editor.group.rowCount > 1 ? " " + (fieldRow.index + 1) : "")
                    textFormat: Text.PlainText
                    color: Theme.textSecondary
                    font.pixelSize: 12
                }
                TextArea {
                    id: valueField
                    objectName: "valueField"
                    PlainPlaceholder { field: valueField }
                    Layout.fillWidth: true
                    Layout.maximumHeight: editor.lines * font.pixelSize * 1.5 + topPadding + bottomPadding
                    text: editor.group.rows[fieldRow.index] ?? ""
                    textFormat: TextEdit.PlainText
                    placeholderText: editor.hint
                    color: Theme.textPrimary
                    placeholderTextColor: Theme.textTertiary
                    wrapMode: editor.lines > 1 ? TextEdit.Wrap : TextEdit.NoWrap
                    inputMethodHints: editor.inputMethodHints !== Qt.ImhNone || editor.lines === 1
                                      ? editor.inputMethodHints : Qt.ImhMultiLine
                    leftPadding: 34
                    onTextChanged: editor.group.setRowText(fieldRow.index, text)
                    Keys.onReturnPressed: event => event.accepted = editor.lines === 1
                    VeskaIcon {
                        x: 8
                        anchors.verticalCenter: parent.verticalCenter
                        width: 18
                        height: 18
                        name: editor.iconName
                        color: Theme.textSecondary
                    }
                }
            }
            ToolButton {
                objectName: "removeRowButton"
                visible: editor.group.rowCount > 1
                ToolTip.visible: hovered
                ToolTip.text: "Xoá mục này"
                contentItem: VeskaIcon { name: "remove_circle_outline"; color: "#DC2626" }
                onClicked: {
                    // Removing the row destroys this delegate and its scope.
                    const owner = editor
                    owner.group.removeRowAt(fieldRow.index)
                    owner.changed()
                }
            }
        }
    }

    Text {
        visible: editor.helperText.length > 0
        Layout.fillWidth: true
        text: editor.helperText
        textFormat: Text.PlainText
        color: Theme.textSecondary
        font.pixelSize: 12
        wrapMode: Text.Wrap
    }
}
