import QtQuick
import Tessaly.Widgets
import QtQuick.Controls

// A round, tinted action button with a tooltip.
AbstractButton {
    id: button

    property string iconName
    property string tooltip
    property color color
    property var tapAction: null
    property real buttonSize: 30
    property real iconSize: 15

    implicitWidth: buttonSize
    implicitHeight: buttonSize
    hoverEnabled: true
    PlainToolTip {
        visible: button.hovered && button.tooltip.length > 0
        text: button.tooltip
    }
    Accessible.name: tooltip
    onClicked: if (tapAction) tapAction()

    background: Rectangle {
        radius: width / 2
        color: Qt.rgba(button.color.r, button.color.g, button.color.b, button.pressed ? 0.24 : 0.12)
    }
    contentItem: Item {
        VeskaIcon {
            anchors.centerIn: parent
            width: button.iconSize
            height: button.iconSize
            name: button.iconName
            color: button.color
        }
    }
}
