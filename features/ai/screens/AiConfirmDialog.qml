import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App

// A destructive confirmation: "Huỷ" or "Xoá" in red; closing it any other
// way counts as "Huỷ". Its buttons are named after it unless the red one is
// given a name of its own.
Dialog {
    id: dialog
    property string message
    property string confirmText: "Xoá"
    property string confirmName: objectName + "Delete"
    signal confirmed()

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: parent ? Math.min(parent.width - 48, 420) : 0
    modal: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside

    contentItem: ColumnLayout {
        Text {
            objectName: dialog.objectName + "Message"
            Layout.fillWidth: true
            text: dialog.message
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: Theme.bodyMedium
            color: Theme.textPrimary
        }
    }

    footer: DialogButtonBox {
        Button {
            objectName: dialog.objectName + "Cancel"
            text: "Huỷ"
            flat: true
            onClicked: dialog.close()
        }
        Button {
            objectName: dialog.confirmName
            text: dialog.confirmText
            flat: true
            palette.buttonText: "#EF4444"
            onClicked: {
                dialog.close()
                dialog.confirmed()
            }
        }
    }
}
