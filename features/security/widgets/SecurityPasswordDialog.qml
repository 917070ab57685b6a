import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets

// A dialog that asks for the account password. A blank answer shows the
// error and keeps it open; any other is given exactly as typed.
SecurityDialog {
    id: dialog

    property string intro
    property string fieldLabel
    property string hint
    property string helpText
    property string blankError
    property string cancelLabel: "Hủy"
    property string confirmLabel
    property bool destructive: false
    // Without the field the dialog answers "" on confirm.
    property bool needsPassword: true
    property string error
    signal submitted(string password)
    signal cancelled()

    function ask(prefill) {
        field.text = prefill
        error = ""
        open()
        field.forceActiveFocus()
    }
    function submit() {
        if (needsPassword && field.text.trim().length === 0) {
            error = blankError
            return
        }
        const password = needsPassword ? field.text : ""
        close()
        submitted(password)
    }
    width: parent ? Math.min(parent.width - 48, 460) : 0

    contentItem: ColumnLayout {
        spacing: 10
        SecurityDialogText {
            visible: dialog.intro.length > 0
            text: dialog.intro
        }
        Text {
            visible: dialog.needsPassword
            text: dialog.fieldLabel
            textFormat: Text.PlainText
            font.family: Theme.fontFamily
            font.pixelSize: 13
            font.weight: Font.DemiBold
            color: Theme.textPrimary
        }
        SecurityPasswordField {
            id: field
            objectName: dialog.objectName + "Field"
            visible: dialog.needsPassword
            placeholderText: dialog.hint
            onTextEdited: dialog.error = ""
            onAccepted: dialog.submit()
        }
        SecurityDialogText {
            visible: dialog.needsPassword && dialog.helpText.length > 0
            maximumLineCount: 2
            font.pixelSize: 12
            text: dialog.helpText
        }
        SecurityDialogText {
            objectName: dialog.objectName + "Error"
            visible: dialog.error.length > 0
            maximumLineCount: 2
            font.pixelSize: 12
            color: Theme.error
            text: dialog.error
        }
    }

    footer: RowLayout {
        Item { Layout.fillWidth: true }
        Button {
            objectName: dialog.objectName + "Cancel"
            Layout.bottomMargin: 12
            flat: true
            text: dialog.cancelLabel
            onClicked: {
                dialog.close()
                dialog.cancelled()
            }
        }
        AppButton {
            objectName: dialog.objectName + "Confirm"
            Layout.rightMargin: 12
            Layout.bottomMargin: 12
            flat: dialog.destructive
            highlighted: !dialog.destructive
            palette.buttonText: dialog.destructive ? Theme.error : Theme.textPrimary
            text: dialog.confirmLabel
            onClicked: dialog.submit()
        }
    }
}
