import QtQuick
import QtQuick.Controls
import Tessaly.App
import Tessaly.Widgets

// A compact outlined action of the session cards, with an optional spinner.
Button {
    id: control

    property string iconName
    property color accent: Theme.primary
    property bool busy: false

    implicitHeight: 36
    leftPadding: 12
    rightPadding: 12
    opacity: enabled ? 1 : 0.55
    background: Rectangle {
        radius: 10
        color: "transparent"
        border.color: control.accent
    }
    contentItem: Row {
        spacing: 6
        BusyIndicator {
            visible: control.busy
            running: visible
            width: 16
            height: 16
            anchors.verticalCenter: parent.verticalCenter
        }
        VeskaIcon {
            visible: !control.busy && control.iconName.length > 0
            width: 16
            height: 16
            anchors.verticalCenter: parent.verticalCenter
            name: control.iconName
            color: control.accent
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: control.text
            textFormat: Text.PlainText
            color: control.accent
            font.family: Theme.fontFamily
            font.pixelSize: 13
            font.weight: Font.DemiBold
        }
    }
}
