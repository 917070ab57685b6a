import QtQuick
import QtQuick.Controls
import Tessaly.App
import Tessaly.Home

// Opens the sort panel as a popover anchored at a control (desktop) or as a
// bottom sheet (narrow layout). Choosing keeps it open.
Item {
    id: menu

    readonly property bool popoverOpen: popover.opened
    readonly property bool bottomSheetOpen: sheet.opened

    signal closed()

    // The anchor is an item; without one, or before it has a size, a box near the top left.
    function showPopover(anchorItem) {
        const overlay = Overlay.overlay
        const box = anchorItem && anchorItem.width > 0
                ? anchorItem.mapToItem(overlay, 0, 0, anchorItem.width, anchorItem.height)
                : Qt.rect(0, 0, 0, 0)
        const geometry = sort.popoverGeometry(box, overlay.width, overlay.height)
        popover.x = geometry.x
        popover.y = geometry.y
        popover.maxHeight = geometry.height
        popover.open()
    }
    function showBottomSheet() {
        sheet.open()
    }

    ChatRoomSortController { id: sort }

    Popup {
        id: popover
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
            onCloseRequested: popover.close()
        }
    }

    Popup {
        id: sheet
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
                width: sheet.width
                height: Math.min(implicitHeight, sheet.height - 12)
                onCloseRequested: sheet.close()
            }
        }
    }
}
