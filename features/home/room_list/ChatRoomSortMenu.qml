import QtQuick
import QtQuick.Controls
import Tessaly.App
import Tessaly.Home
import Tessaly.Widgets

// Opens the sort panel as a popover anchored at a control (desktop) or as a
// bottom sheet (narrow layout). Choosing keeps it open. Each is made when
// first shown: the list shows neither at start.
Item {
    id: menu

    readonly property bool popoverOpen: popover.item ? popover.item.opened : false
    readonly property bool bottomSheetOpen: sheet.item ? sheet.item.opened : false

    signal closed()

    // The anchor is an item; without one, or before it has a size, a box near the top left.
    function showPopover(anchorItem) {
        const overlay = Overlay.overlay
        const box = anchorItem && anchorItem.width > 0
                ? anchorItem.mapToItem(overlay, 0, 0, anchorItem.width, anchorItem.height)
                : Qt.rect(0, 0, 0, 0)
        const geometry = sort.popoverGeometry(box, overlay.width, overlay.height)
        const shown = popover.get()
        shown.x = geometry.x
        shown.y = geometry.y
        shown.maxHeight = geometry.height
        shown.open()
    }
    function showBottomSheet() {
        sheet.get().open()
    }

    ChatRoomSortController { id: sort }

    OnDemand {
        id: popover
        sourceComponent: Popup {
            id: popoverPopup
            objectName: "chatRoomSortPopover"
            property real maxHeight: 320
            parent: Overlay.overlay
            modal: true
            dim: true
            padding: 0
            width: 348
            height: Math.min(popoverPanel.implicitHeight, maxHeight)
            closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
            Overlay.modal: Rectangle {
                color: Qt.rgba(0, 0, 0, 0.12)
                Accessible.name: "Đóng tùy chọn sắp xếp"
            }
            background: Rectangle {
                radius: 16
                color: Theme.isDark ? "#162235" : "white"
                border.width: 1
                border.color: Theme.border
            }
            enter: Transition {
                NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 150; easing.type: Easing.OutCubic }
                NumberAnimation { property: "scale"; from: 0.96; to: 1; duration: 150; easing.type: Easing.OutCubic }
            }
            onAboutToShow: contentItem.transformOrigin = Item.Top
            onClosed: menu.closed()
            contentItem: ChatRoomSortPanel {
                id: popoverPanel
                onCloseRequested: popoverPopup.close()
            }
        }
    }

    OnDemand {
        id: sheet
        sourceComponent: Popup {
            id: sheetPopup
            objectName: "chatRoomSortSheet"
            parent: Overlay.overlay
            modal: true
            dim: true
            padding: 0
            width: parent ? parent.width : 0
            height: Math.min(sheetContent.implicitHeight, parent ? parent.height * 0.9 : 0)
            x: 0
            y: parent ? parent.height - height : 0
            closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
            background: Rectangle {
                radius: 20
                color: Theme.isDark ? "#131E2E" : "white"
                // Only the top corners are rounded.
                Rectangle {
                    anchors.bottom: parent.bottom
                    width: parent.width
                    height: 20
                    color: parent.color
                }
            }
            onClosed: menu.closed()
            contentItem: Column {
                id: sheetContent
                topPadding: 8
                Rectangle {
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: 38
                    height: 4
                    radius: 2
                    color: Theme.border
                }
                ChatRoomSortPanel {
                    width: sheetPopup.width
                    height: Math.min(implicitHeight, sheetPopup.height - 12)
                    onCloseRequested: sheetPopup.close()
                }
            }
        }
    }
}
