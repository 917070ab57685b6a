import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets

// A full-width button of the verification pages, 48 high: filled in its
// accent colour with white bold text, or outlined in it; a small spinner
// in front while busy.
Button {
    id: control

    property bool outlined: false
    property color accent: Theme.primary
    property string iconName
    property bool busy: false
    readonly property color foreground: outlined ? accent : "white"

    Layout.fillWidth: true
    Layout.preferredHeight: 48
    opacity: enabled ? 1 : 0.6

    background: Rectangle {
        radius: 12
        color: control.outlined ? "transparent" : control.accent
        border.width: control.outlined ? 1 : 0
        border.color: control.accent
    }
    contentItem: Item {
        implicitWidth: row.implicitWidth
        implicitHeight: row.implicitHeight
        Row {
            id: row
            anchors.centerIn: parent
            spacing: 8
            BusyIndicator {
                visible: control.busy
                running: visible
                width: 20
                height: 20
                anchors.verticalCenter: parent.verticalCenter
            }
            VeskaIcon {
                visible: !control.busy && control.iconName.length > 0
                width: 20
                height: 20
                anchors.verticalCenter: parent.verticalCenter
                name: control.iconName
                color: control.foreground
            }
            Text {
                visible: text.length > 0
                anchors.verticalCenter: parent.verticalCenter
                text: control.text
                textFormat: Text.PlainText
                color: control.foreground
                font.family: Theme.fontFamily
                font.pixelSize: 14
                font.bold: true
            }
        }
    }
}
