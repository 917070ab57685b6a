import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App

// A question before a destructive action: only the red button answers yes;
// "Hủy" and every other way of closing answer no.
Popup {
    id: dialog

    property string title
    property string text
    property string glyph
    property string confirmText

    signal confirmed()

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(parent ? parent.width - 48 : 360, 400)
    modal: true
    padding: 20
    background: Rectangle { radius: 16; color: Theme.surface }
    contentItem: ColumnLayout {
        spacing: 12
        RowLayout {
            spacing: 8
            Text { visible: dialog.glyph !== ""; text: dialog.glyph; textFormat: Text.PlainText; color: "#DC2626"; font.pixelSize: 18 }
            Text {
                objectName: dialog.objectName + "Title"
                Layout.fillWidth: true
                text: dialog.title
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font: Theme.titleMedium
                color: Theme.textPrimary
            }
        }
        Text {
            objectName: dialog.objectName + "Text"
            Layout.fillWidth: true
            text: dialog.text
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: Theme.bodyMedium
            color: Theme.textSecondary
        }
        RowLayout {
            Layout.alignment: Qt.AlignRight
            spacing: 8
            MessageDialogButton {
                objectName: dialog.objectName + "Cancel"
                text: "Hủy"
                onClicked: dialog.close()
            }
            MessageDialogButton {
                objectName: dialog.objectName + "Confirm"
                text: dialog.confirmText
                font.bold: true
                highlighted: true
                fill: "#DC2626"
                onClicked: {
                    dialog.close()
                    dialog.confirmed()
                }
            }
        }
    }
}
