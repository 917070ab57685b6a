import QtQuick
import QtQuick.Controls
import Tessaly.App
import Tessaly.Widgets

// A question with "Hủy" and one answer, red when it cannot be undone.
Popup {
    id: dialog

    property string icon
    property string title
    property string text
    property string confirmText
    property bool destructive: true
    property color confirmColor: destructive ? Theme.error : Theme.accentText

    signal confirmed()

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(parent ? parent.width - 48 : 360, 400)
    modal: true
    focus: true
    padding: 20
    background: Rectangle { radius: 16; color: Theme.surface }
    contentItem: Column {
        spacing: 12
        Row {
            spacing: 8
            VeskaIcon {
                visible: dialog.icon !== ""
                anchors.verticalCenter: parent.verticalCenter
                width: 22
                height: 22
                name: dialog.icon
                color: dialog.confirmColor
            }
            Text {
                objectName: dialog.objectName + "Title"
                width: dialog.availableWidth - 30
                wrapMode: Text.WordWrap
                text: dialog.title
                textFormat: Text.PlainText
                color: Theme.textPrimary
                font: Theme.titleMedium
            }
        }
        Text {
            objectName: dialog.objectName + "Text"
            width: dialog.availableWidth
            wrapMode: Text.WordWrap
            text: dialog.text
            textFormat: Text.PlainText
            color: Theme.textSecondary
            font: Theme.bodyMedium
        }
        Row {
            anchors.right: parent.right
            spacing: 8
            Button {
                objectName: dialog.objectName + "Cancel"
                text: "Hủy"
                flat: true
                onClicked: dialog.close()
            }
            Button {
                objectName: dialog.objectName + "Confirm"
                text: dialog.confirmText
                palette.buttonText: dialog.confirmColor
                onClicked: {
                    dialog.close()
                    dialog.confirmed()
                }
            }
        }
    }
}
