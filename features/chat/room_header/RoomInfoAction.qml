import QtQuick
import Tessaly.App
import Tessaly.Widgets

// One entry of the sheet's action row: an icon in a round chip and its label.
Item {
    id: action

    required property string icon
    required property string label
    // The one action drawn in the accent colour.
    property bool highlight: false

    signal activated()

    implicitWidth: 72
    implicitHeight: column.implicitHeight
    Accessible.role: Accessible.Button
    Accessible.name: label

    Column {
        id: column
        width: parent.width
        spacing: 6
        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 46
            height: 46
            radius: 23
            color: action.highlight ? Theme.primary : Theme.accentSurface
            VeskaIcon {
                anchors.centerIn: parent
                width: 22
                height: 22
                name: action.icon
                color: action.highlight ? Theme.onPrimary : Theme.primary
            }
        }
        Text {
            objectName: action.objectName + "Label"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: action.label
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            maximumLineCount: 2
            elide: Text.ElideRight
            color: action.highlight ? Theme.accentText : Theme.textPrimary
            font: Theme.labelSmall
        }
    }
    TapHandler { onTapped: action.activated() }
}
