import QtQuick
import QtQuick.Controls
import Tessaly.Widgets

// One button of the image viewer's toolbar: a white icon with its tooltip.
AbstractButton {
    id: button

    property string iconName
    property string tooltip

    implicitWidth: 36
    implicitHeight: 36
    hoverEnabled: true
    Accessible.name: tooltip
    PlainToolTip {
        visible: button.hovered
        text: button.tooltip
    }

    background: Rectangle {
        radius: 8
        color: button.hovered ? Qt.rgba(1, 1, 1, 0.12) : "transparent"
    }
    contentItem: Item {
        VeskaIcon { anchors.centerIn: parent; width: 20; height: 20; name: button.iconName; color: "white" }
    }
}
