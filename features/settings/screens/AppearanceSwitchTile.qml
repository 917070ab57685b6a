import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App

// A switch row of a settings card: title, subtitle and the switch.
Item {
    id: tile

    property string title
    property string subtitle
    property bool checked: false
    property bool firstRow: false
    signal toggled()

    Layout.fillWidth: true
    implicitHeight: 68

    BrightnessColors { id: colours }

    Rectangle {
        visible: !tile.firstRow
        width: parent.width
        height: 1
        color: colours.divider
    }
    // The whole row toggles, as its switch does.
    MouseArea {
        anchors.fill: parent
        onClicked: tile.toggled()
    }
    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 8
        spacing: 12
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Text {
                Layout.fillWidth: true
                text: tile.title
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: colours.text
                font.family: Theme.fontFamily
                font.pixelSize: 14
            }
            Text {
                Layout.fillWidth: true
                text: tile.subtitle
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: colours.secondary
                font.family: Theme.fontFamily
                font.pixelSize: 12
            }
        }
        Switch {
            objectName: "switch"
            checked: tile.checked
            onToggled: tile.toggled()
        }
    }
}
