import QtQuick
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets

// One dense row of the information panel: the icon, the title small and
// grey, the value below as selectable bold text, and an optional control.
RowLayout {
    id: tile

    property string iconName
    property string title
    property string value
    property bool singleLine: false
    default property alias trailing: trailingSlot.data

    spacing: 12
    VeskaIcon {
        Layout.alignment: Qt.AlignTop
        Layout.topMargin: 2
        width: 18
        height: 18
        name: tile.iconName
        color: Theme.textSecondary
    }
    ColumnLayout {
        Layout.fillWidth: true
        spacing: 2
        Text {
            Layout.fillWidth: true
            text: tile.title
            textFormat: Text.PlainText
            color: Theme.textSecondary
            font.family: Theme.fontFamily
            font.pixelSize: 12
        }
        TextEdit {
            objectName: tile.objectName + "Value"
            Layout.fillWidth: true
            text: tile.value
            textFormat: TextEdit.PlainText
            readOnly: true
            selectByMouse: true
            wrapMode: tile.singleLine ? TextEdit.NoWrap : TextEdit.Wrap
            clip: tile.singleLine
            color: Theme.textPrimary
            font.family: Theme.fontFamily
            font.pixelSize: 14
            font.bold: true
        }
    }
    Item {
        id: trailingSlot
        visible: children.length > 0
        implicitWidth: childrenRect.width
        implicitHeight: childrenRect.height
    }
}
