import QtQuick
import QtQuick.Controls
import Tessaly.App
import Tessaly.Widgets

// The filled download button of the update prompts; while busy it is
// disabled and shows a small spinner with the busy text.
Button {
    id: control

    property bool busy: false
    property string label
    property string busyLabel

    enabled: !busy
    text: busy ? busyLabel : label
    implicitHeight: 40
    leftPadding: 16
    rightPadding: 16
    font.family: Theme.fontFamily
    font.pixelSize: 14
    font.weight: Font.Medium

    background: Rectangle {
        radius: 8
        color: control.enabled ? Theme.primary : Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, 0.5)
    }

    contentItem: Item {
        implicitWidth: row.implicitWidth
        implicitHeight: row.implicitHeight
        Row {
            id: row
            anchors.centerIn: parent
            spacing: 8
            BusyIndicator {
                objectName: "appUpdateButtonSpinner"
                visible: control.busy
                running: control.busy
                width: 16
                height: 16
                anchors.verticalCenter: parent.verticalCenter
            }
            VeskaIcon {
                visible: !control.busy
                name: "download"
                color: "white"
                width: 18
                height: 18
                anchors.verticalCenter: parent.verticalCenter
            }
            Text {
                text: control.text
                textFormat: Text.PlainText
                color: "white"
                font: control.font
                anchors.verticalCenter: parent.verticalCenter
            }
        }
    }
}
