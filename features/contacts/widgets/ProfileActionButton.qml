import QtQuick
import Tessaly.App
import Tessaly.Widgets

// One action of a profile: an icon in a tinted circle above its label. A
// disabled one is faded and takes no taps.
Item {
    id: button

    property string label
    property string iconName
    property color tint
    property bool active: true
    signal activated()

    implicitHeight: column.implicitHeight
    opacity: active ? 1 : 0.38
    Accessible.role: Accessible.Button
    Accessible.name: label

    Column {
        id: column
        width: parent.width
        spacing: 6
        Rectangle {
            objectName: button.objectName + "Circle"
            anchors.horizontalCenter: parent.horizontalCenter
            width: 48
            height: 48
            radius: 24
            color: Qt.rgba(button.tint.r, button.tint.g, button.tint.b, 0.14)
            VeskaIcon {
                anchors.centerIn: parent
                width: 22
                height: 22
                name: button.iconName
                color: button.tint
            }
        }
        Text {
            objectName: button.objectName + "Label"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: button.label
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: Theme.textPrimary
            font.family: Theme.fontFamily
            font.pixelSize: 12
            font.weight: Font.DemiBold
        }
    }
    TapHandler {
        enabled: button.active
        onTapped: button.activated()
    }
}
