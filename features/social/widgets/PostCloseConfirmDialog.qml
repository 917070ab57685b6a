import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets

// Asked before the composer closes with attachments: "Tiếp tục soạn" keeps
// everything, "Bỏ đính kèm & Đóng" answers confirmed; dismissing keeps too.
Dialog {
    id: dialog
    objectName: "postCloseConfirm"

    required property var texts

    signal confirmed()

    palette.button: Theme.surface
    palette.buttonText: Theme.textPrimary
    parent: Overlay.overlay
    modal: true
    focus: true
    width: parent ? Math.min(parent.width - 32, 440) : 0
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? (parent.height - height) / 2 : 0
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    background: Rectangle { color: Theme.surface; radius: 18 }

    header: Text {
        objectName: "postCloseTitle"
        padding: 20
        bottomPadding: 8
        text: dialog.texts.closeTitle
        textFormat: Text.PlainText
        color: Theme.textPrimary
        font.family: Theme.fontFamily
        font.pixelSize: 17
        font.bold: true
    }
    contentItem: Text {
        objectName: "postCloseText"
        text: dialog.texts.closeText
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: Theme.textSecondary
        font.family: Theme.fontFamily
        font.pixelSize: 14
    }
    footer: RowLayout {
        spacing: 8
        Item { Layout.fillWidth: true }
        AppButton {
            objectName: "postCloseKeep"
            flat: true
            text: dialog.texts.keepComposing
            onClicked: dialog.close()
        }
        FilledButton {
            objectName: "postCloseDiscard"
            Layout.rightMargin: 16
            Layout.bottomMargin: 12
            text: dialog.texts.discardAndClose
            fill: "#EF4444"
            onClicked: {
                dialog.close()
                dialog.confirmed()
            }
        }
    }
}
