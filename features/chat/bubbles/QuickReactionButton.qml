import QtQuick
import QtQuick.Controls
import Tessaly.App
import Tessaly.Widgets

// One round button of the quick-reaction row.
Rectangle {
    id: button

    property string icon
    property string tip
    property color tint: Theme.textSecondary
    property color fill: Theme.surface

    signal activated()

    width: 24
    height: 24
    radius: 12
    color: fill
    border.width: 1
    border.color: Theme.isDark ? Qt.rgba(1, 1, 1, 0.12) : Qt.rgba(0, 0, 0, 0.08)
    Accessible.name: tip

    SoftShadow { anchors.fill: parent; radius: 12; z: -1 }
    VeskaIcon {
        anchors.centerIn: parent
        width: 14
        height: 14
        name: button.icon
        color: button.tint
    }
    HoverHandler { id: hover }
    HoverTip {
        shown: hover.hovered
        text: button.tip
        delay: 300
    }
    TapHandler { gesturePolicy: TapHandler.ReleaseWithinBounds; onTapped: button.activated() }
}
