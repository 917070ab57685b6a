import QtQuick
import Tessaly.App
import Tessaly.Widgets

// The big icon in a tinted circle at the top of an encryption screen.
Rectangle {
    property string iconName: "shield"
    property color tint: Theme.primary
    property int size: 100

    implicitWidth: size
    implicitHeight: size
    radius: size / 2
    color: Qt.alpha(tint, 0.12)
    VeskaIcon {
        anchors.centerIn: parent
        implicitWidth: parent.size / 2
        implicitHeight: parent.size / 2
        name: parent.iconName
        color: parent.tint
    }
}
