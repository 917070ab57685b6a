import QtQuick
import QtQuick.Controls
import Tessaly.Widgets

// A small round translucent button over a picture or film, with its tooltip.
AbstractButton {
    id: button

    property string iconName
    property string tooltip
    property int iconSize: 16

    implicitWidth: iconSize + 14
    implicitHeight: iconSize + 14
    hoverEnabled: true
    Accessible.name: tooltip
    PlainToolTip {
        visible: button.hovered && button.tooltip.length > 0
        text: button.tooltip
    }

    background: Rectangle {
        radius: width / 2
        color: button.hovered ? Qt.rgba(0, 0, 0, 0.6) : Qt.rgba(0, 0, 0, 0.4)
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, 0.25)
    }
    contentItem: Item {
        VeskaIcon { anchors.centerIn: parent; width: button.iconSize; height: button.iconSize; name: button.iconName; color: "white" }
    }
}
