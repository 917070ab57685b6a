import QtQuick
import QtQuick.Controls
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Home

// The sort button of the room list's header: tinted with a dot while a
// non-default order is active; opens the sort popover at itself.
Rectangle {
    id: button

    property ChatRoomSortMenu menu

    objectName: "chat_room_sort_button"
    implicitWidth: 30
    implicitHeight: 30
    radius: 8
    color: sort.sortActive ? Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, 0.12) : "transparent"

    ChatRoomSortController { id: sort }

    VeskaIcon {
        anchors.centerIn: parent
        width: 18
        height: 18
        name: "swap_vert"
        color: sort.sortActive ? Theme.primary : Theme.textSecondary
    }
    Rectangle {
        objectName: "sortActiveDot"
        visible: sort.sortActive
        width: 6.5
        height: 6.5
        radius: 3.25
        color: Theme.primary
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 3
    }
    HoverHandler { id: hover }
    PlainToolTip {
        visible: hover.hovered
        text: "Sắp xếp hội thoại: " + sort.modeLabel
    }
    TapHandler {
        onTapped: if (button.menu) button.menu.showPopover(button)
    }
}
