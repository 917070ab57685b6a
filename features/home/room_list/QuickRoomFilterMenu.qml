import QtQuick
import QtQuick.Controls
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Home

// The narrow list's "more" button: the quick filters, the sort entry and
// marking everything read, in one popup menu.
ToolButton {
    id: button

    property string currentFilter: "all"
    property int unreadCount: 0
    property int inviteCount: 0
    // The list's sort options are shown; off: the default ones.
    property bool showsSortOptions: true

    signal filterSelected(string filter)
    signal markAllReadRequested()
    signal openSortRequested()

    readonly property bool sortActive: showsSortOptions && sort.sortActive
    readonly property bool menuOpen: menu.opened

    objectName: "quick_room_filter_menu_button"
    implicitWidth: 40
    implicitHeight: 40
    ToolTip.visible: hovered
    ToolTip.text: "Lọc & sắp xếp cuộc trò chuyện"
    onClicked: menu.popup(button, 0, button.height)

    ChatRoomSortController { id: sort }

    contentItem: Item {
        VeskaIcon {
            anchors.centerIn: parent
            width: 22
            height: 22
            name: "more_vert"
            color: Theme.appBarForeground
        }
        Rectangle {
            objectName: "filterMenuBadge"
            visible: button.sortActive || button.currentFilter !== "all"
            width: 8
            height: 8
            radius: 4
            color: "#EF4444"
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.margins: 6
        }
    }

    Menu {
        id: menu
        objectName: "quickRoomFilterMenu"

        Instantiator {
            model: QuickRoomFilterChoices.menuEntries(button.currentFilter, button.unreadCount, button.inviteCount)
            onObjectAdded: (index, object) => menu.insertItem(index, object)
            onObjectRemoved: (index, object) => menu.removeItem(object)
            delegate: MenuItem {
                id: entry
                required property var modelData
                objectName: "quick_room_filter_menu_" + modelData.filter
                height: 48
                text: modelData.text
                contentItem: Row {
                    spacing: 12
                    VeskaIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        width: 20
                        height: 20
                        name: entry.modelData.icon
                        color: Theme.textSecondary
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        width: 170
                        text: entry.modelData.text
                        textFormat: Text.PlainText
                        color: Theme.textPrimary
                        font.pixelSize: 14
                    }
                    VeskaIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        visible: entry.modelData.checked
                        width: 18
                        height: 18
                        name: "check"
                        color: Theme.primary
                    }
                }
                onTriggered: button.filterSelected(modelData.filter)
            }
        }
        MenuSeparator {}
        MenuItem {
            objectName: "quick_room_open_sort_item"
            height: 48
            contentItem: Row {
                spacing: 12
                VeskaIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 20
                    height: 20
                    name: "swap_vert"
                    color: button.sortActive ? Theme.primary : Theme.textSecondary
                }
                Column {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 170
                    Text {
                        text: "Sắp xếp hội thoại"
                        color: Theme.textPrimary
                        font.pixelSize: 14
                    }
                    Text {
                        objectName: "sortEntryLabel"
                        width: parent.width
                        elide: Text.ElideRight
                        text: button.showsSortOptions ? sort.bannerLabel : "Mới nhất"
                        textFormat: Text.PlainText
                        font.pixelSize: 12
                        font.weight: button.sortActive ? Font.DemiBold : Font.Normal
                        color: button.sortActive ? Theme.accentText : Theme.textTertiary
                    }
                }
                VeskaIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 18
                    height: 18
                    name: "chevron_right"
                    color: Theme.textTertiary
                }
            }
            onTriggered: button.openSortRequested()
        }
        MenuSeparator {}
        MenuItem {
            objectName: "quick_room_mark_all_read_item"
            height: 48
            enabled: button.unreadCount >= 1
            contentItem: Row {
                spacing: 12
                VeskaIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 20
                    height: 20
                    name: "done_all"
                    color: Theme.textSecondary
                }
                Text {
                    objectName: "markAllReadText"
                    anchors.verticalCenter: parent.verticalCenter
                    text: QuickRoomFilterChoices.markAllReadText(button.unreadCount)
                    textFormat: Text.PlainText
                    color: Theme.textPrimary
                    font.pixelSize: 14
                }
            }
            onTriggered: button.markAllReadRequested()
        }
    }
}
