import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App

// A yes-or-no question of the editor: "Huỷ" or the asked yes; closing it
// any other way counts as "Huỷ". Its buttons are named after it.
Dialog {
    id: dialog

    property string heading
    property string message
    property string yesLabel
    signal answered(bool yes)

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: parent ? Math.min(parent.width - 48, 440) : 0
    modal: true
    padding: 24
    topPadding: 12
    background: Rectangle { color: Theme.surface; radius: 12; border.color: Theme.border }
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    onClosed: answered(false)

    function ask(name, title, text, yes) {
        objectName = name
        heading = title
        message = text
        yesLabel = yes
        open()
    }

    header: Text {
        objectName: dialog.objectName + "Title"
        leftPadding: 24
        rightPadding: 24
        topPadding: 20
        text: dialog.heading
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: Theme.titleMedium
        color: Theme.textPrimary
    }
    contentItem: Text {
        objectName: dialog.objectName + "Message"
        text: dialog.message
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: Theme.bodyMedium
        color: Theme.textPrimary
    }
    footer: DialogButtonBox {
        background: null
        Button {
            objectName: dialog.objectName + "No"
            text: "Huỷ"
            flat: true
            palette.buttonText: Theme.textSecondary
            onClicked: dialog.close()
        }
        Button {
            objectName: dialog.objectName + "Yes"
            text: dialog.yesLabel
            flat: true
            palette.buttonText: Theme.accentText
            onClicked: {
                dialog.answered(true)
                dialog.close()
            }
        }
    }
}
