import QtQuick
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets

// A field of the event page under its label, its icon in front.
ColumnLayout {
    id: block

    property string label
    property string iconName
    // The field itself: a one-line or a multi-line field of the feed's sheets.
    default property alias field: holder.data

    spacing: 6

    Text {
        Layout.fillWidth: true
        text: block.label
        textFormat: Text.PlainText
        color: Theme.textSecondary
        font.family: Theme.fontFamily
        font.pixelSize: 13
        font.weight: Font.DemiBold
    }
    RowLayout {
        Layout.fillWidth: true
        spacing: 10
        VeskaIcon {
            Layout.alignment: Qt.AlignTop
            Layout.topMargin: 10
            width: 22
            height: 22
            name: block.iconName
            color: Theme.primary
        }
        Item {
            id: holder
            Layout.fillWidth: true
            implicitHeight: children.length > 0 ? children[0].implicitHeight : 0
        }
    }
}
