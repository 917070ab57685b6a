import QtQuick
import QtQuick.Controls
import Tessaly.App
import Tessaly.Widgets

// A small icon action of a room list header, with its tooltip.
Rectangle {
    id: button

    property string icon
    property string tooltip

    signal clicked()

    implicitWidth: 30
    implicitHeight: 30
    radius: 8
    color: hover.hovered ? Qt.rgba(Theme.textPrimary.r, Theme.textPrimary.g, Theme.textPrimary.b, 0.06) : "transparent"

    VeskaIcon {
        anchors.centerIn: parent
        width: 18
        height: 18
        name: button.icon
        color: Theme.textSecondary
    }
    HoverHandler { id: hover }
    PlainToolTip {
        visible: hover.hovered
        text: button.tooltip
    }
    MouseArea {
        anchors.fill: parent
        onClicked: button.clicked()
    }
}
