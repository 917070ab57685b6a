import QtQuick
import QtQuick.Controls
import Tessaly.Widgets
import Tessaly.App

// One 46 × 46 tile of the rail: its icon, tooltip and badge.
Item {
    id: item

    property string icon
    property string label
    property bool active: false
    property int count: 0
    // A dot for unread content without a count; never on the active item.
    property bool dot: false
    property string badgeText: ""
    property string tooltipText: label
    signal tapped()

    width: 46
    height: 46
    Accessible.name: tooltipText
    Accessible.role: Accessible.Button

    Rectangle {
        anchors.fill: parent
        radius: 12
        color: item.active ? Theme.primary : "transparent"
        Behavior on color { ColorAnimation { duration: 200 } }
    }
    VeskaIcon {
        anchors.centerIn: parent
        width: 22
        height: 22
        name: item.icon
        color: "white"
        opacity: item.active ? 1 : 0.7
    }
    NavCountBadge {
        objectName: item.objectName + "_badge"
        count: item.count
        text: item.badgeText
        dot: item.dot && !item.active
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.rightMargin: count > 0 ? 3 : 7
        anchors.topMargin: count > 0 ? 3 : 7
    }
    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        onClicked: item.tapped()
    }
    PlainToolTip {
        visible: area.containsMouse
        text: item.tooltipText
    }
}
