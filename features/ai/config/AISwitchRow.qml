import QtQuick
import QtQuick.Controls
import Tessaly.App

// A title and a wrapped explanation with a switch at the end. Anchored, not a
// nested layout: a layout inside a layout keeps the heights it measured
// before its texts wrapped, and the rows around it then overlap.
Item {
    id: row

    property string title
    property string text
    property bool titleBold: false
    property alias switchName: toggle.objectName
    property alias checked: toggle.checked
    signal toggled(bool on)

    implicitHeight: Math.max(texts.implicitHeight, toggle.implicitHeight)

    Column {
        id: texts
        anchors.left: parent.left
        anchors.right: toggle.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        Text {
            width: parent.width
            text: row.title
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: Theme.textPrimary
            font.family: Theme.fontFamily
            font.bold: row.titleBold
        }
        Text {
            width: parent.width
            text: row.text
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: Theme.textSecondary
            font.family: Theme.fontFamily
            font.pixelSize: 12
        }
    }
    Switch {
        id: toggle
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        onToggled: row.toggled(checked)
    }
}
