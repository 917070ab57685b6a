import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App

// A centred dialog with a title, its content and a row of buttons at the
// bottom right; the message dialogs fill it.
Popup {
    id: frame

    property string title
    default property alias content: body.data
    property alias buttons: buttonRow.data
    property real preferredWidth: 420

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(parent ? parent.width - 48 : preferredWidth, preferredWidth)
    modal: true
    padding: 20
    background: Rectangle { radius: 16; color: Theme.surface }
    contentItem: ColumnLayout {
        spacing: 12
        Text {
            objectName: frame.objectName + "Title"
            Layout.fillWidth: true
            text: frame.title
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: Theme.titleMedium
            color: Theme.textPrimary
        }
        ColumnLayout {
            id: body
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: 8
        }
        RowLayout {
            id: buttonRow
            Layout.alignment: Qt.AlignRight
            spacing: 8
        }
    }
}
