import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App

// A destructive confirmation: "Huỷ" or "Xoá" in red; closing it any other
// way counts as "Huỷ". Its buttons are named after it.
Dialog {
    id: dialog
    property string message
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
            objectName: dialog.objectName + "Delete"
            text: "Xoá"
            flat: true
            palette.buttonText: "#EF4444"
            onClicked: {
                dialog.close()
                dialog.confirmed()
            }
        }
    }
}
