import QtQuick
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets

// One row of the about sheet: an icon, an optional title, the text and
// whatever the row adds at its end.
Item {
    id: row

    property string icon
    property string title
    property string text
    property bool divider: true
    default property alias trailing: trailingRow.data

    Layout.fillWidth: true
    implicitHeight: content.implicitHeight + 20

    RowLayout {
        id: content
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        spacing: 10
        VeskaIcon { name: row.icon; color: Theme.textSecondary; width: 20; height: 20 }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Text {
                visible: row.title !== ""
                Layout.fillWidth: true
                text: row.title
                textFormat: Text.PlainText
                color: Theme.textSecondary
                font.family: Theme.fontFamily
                font.pixelSize: 12
            }
            Text {
                objectName: "infoRowText"
                Layout.fillWidth: true
                text: row.text
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: Theme.textPrimary
                font.family: Theme.fontFamily
                font.pixelSize: 14
            }
        }
        Row { id: trailingRow }
    }
    Rectangle {
        visible: row.divider
        anchors.bottom: parent.bottom
        x: 12
        width: parent.width - 24
        height: 1
        color: Theme.border
    }
}
