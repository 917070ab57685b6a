import QtQuick
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Chat
import Tessaly.Widgets

// One information row of the room settings: an icon, a title and its text.
RowLayout {
    id: row

    property string icon
    property color tint: Theme.textSecondary
    property string title
    property string detail

    Layout.fillWidth: true
    spacing: 12
    VeskaIcon {
        Layout.alignment: Qt.AlignTop
        implicitWidth: 22
        implicitHeight: 22
        name: row.icon
        color: row.tint
    }
    ColumnLayout {
        Layout.fillWidth: true
        spacing: 2
        Text {
            objectName: row.objectName + "Title"
            Layout.fillWidth: true
            text: row.title
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: Theme.textPrimary
            font: Theme.bodyMedium
        }
        Text {
            objectName: row.objectName + "Detail"
            Layout.fillWidth: true
            text: row.detail
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: Theme.textSecondary
            font: Theme.bodySmall
        }
    }
}
