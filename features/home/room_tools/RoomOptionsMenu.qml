import QtQuick
import QtQuick.Controls
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Home

// The options of one room of a room list: a context menu at the pointer on
// the desktop, a bottom sheet with a preview card on narrow windows, and the
// confirmation before leaving or deleting. Placed inside its opener, whose
// snack bars report what the actions did.
Item {
    id: menu
    objectName: "roomOptionsMenu"

    // Turns the room's last-message time (invalid when none) into the preview's time text.
    property var formatTime: time => ""

    signal openSettings()
    signal leaveOrDelete()
    signal peerProfileRequested(string userId, string displayName, string avatarUrl, string roomId)
    signal groupWallRequested(string groupId, string groupName, string avatarUrl)

    readonly property alias controller: controller
    // The bottom sheet asks for the confirmation itself; the context menu leaves it to its opener.
    property bool fromSheet: false

    // Opens at the pointer, given in the window's coordinates.
    function showContextMenu(position, roomId) {
        return controller.open(roomId) && presentContextMenu(position)
    }

    function showBottomSheet(roomId) {
        return controller.open(roomId) && presentBottomSheet()
    }

    // The frames over the room the controller holds.
    function presentContextMenu(position) {
        const overlay = Overlay.overlay
        const place = overlay ? controller.placeMenu(position.x, position.y, overlay.width, overlay.height) : undefined
        if (place === undefined)
            return false
        fromSheet = false
        contextMenu.x = place.x
        contextMenu.y = place.y
        contextMenu.open()
        return true
    }

    function presentBottomSheet() {
        fromSheet = true
        sheet.open()
        return true
    }

    function confirmLeaveOrDelete(roomId) {
        if (roomId !== undefined && roomId !== controller.roomId && !controller.open(roomId))
            return false
        leaveDialog.open()
        return true
    }

    function closeFrames() {
        contextMenu.close()
        sheet.close()
    }

    RoomOptionsMenuController {
        id: controller
        objectName: "roomOptionsMenuController"
        onCloseRequested: menu.closeFrames()
        onOpenSettingsRequested: menu.openSettings()
        onLeaveOrDeleteRequested: menu.fromSheet ? menu.confirmLeaveOrDelete() : menu.leaveOrDelete()
        onPeerProfileRequested: (userId, displayName, avatarUrl, roomId) =>
            menu.peerProfileRequested(userId, displayName, avatarUrl, roomId)
        onGroupWallRequested: (groupId, groupName, avatarUrl) => menu.groupWallRequested(groupId, groupName, avatarUrl)
        onUserWallRequested: userId => AppRouter.push("/social-profile/" + encodeURIComponent(userId))
        onFeedback: (text, durationMs) => SnackBar.show(menu, text, durationMs)
    }

    Popup {
        id: contextMenu
        objectName: "roomOptionsContextMenu"
        parent: Overlay.overlay
        modal: true
        dim: false
        padding: 0
        width: 268
        closePolicy: Popup.CloseOnPressOutside | Popup.CloseOnEscape
        Overlay.modal: Item { Accessible.name: "Đóng thao tác cuộc trò chuyện" }
        background: Rectangle {
            radius: 12
            color: Theme.surface
            border.color: Theme.border
        }
        contentItem: Column {
            // Fades in over 120 ms each time the menu opens.
            OpacityAnimator on opacity {
                running: contextMenu.visible
                from: 0
                to: 1
                duration: 120
            }
            Row {
                padding: 12
                spacing: 10
                VeskaAvatar {
                    anchors.verticalCenter: parent.verticalCenter
                    size: 28
                    avatarUrl: controller.avatarUrl
                    name: controller.title
                }
                Text {
                    objectName: "roomOptionsTitle"
                    anchors.verticalCenter: parent.verticalCenter
                    width: 268 - 28 - 10 - 24
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    text: controller.title
                    textFormat: Text.PlainText
                    color: Theme.textPrimary
                    font: Theme.titleSmall
                }
            }
            Rectangle { width: parent.width; height: 1; color: Theme.border }
            Repeater {
                model: contextMenu.opened ? controller.entries : []
                delegate: Column {
                    id: contextEntry
                    required property var modelData
                    width: 268
                    Rectangle { visible: contextEntry.modelData.setApart; width: parent.width; height: 1; color: Theme.border }
                    RoomOptionsMenuRow {
                        width: parent.width
                        entry: contextEntry.modelData
                        onClicked: controller.activate(entry.key)
                    }
                }
            }
        }
    }

    Popup {
        id: sheet
        objectName: "roomOptionsSheet"
        parent: Overlay.overlay
        modal: true
        padding: 0
        x: 0
        y: parent ? parent.height - height : 0
        width: parent ? parent.width : 0
        height: Math.min(sheetColumn.implicitHeight + 24, parent ? parent.height * 0.9 : 0)
        background: Rectangle {
            color: Theme.surface
            radius: 16
            Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 16; color: parent.color }
        }
        contentItem: Flickable {
            contentHeight: sheetColumn.implicitHeight
            clip: true
            Column {
                id: sheetColumn
                width: parent.width
                topPadding: 8
                Rectangle {
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: 36
                    height: 4
                    radius: 2
                    color: Theme.border
                }
                Item {
                    objectName: "roomOptionsPreview"
                    width: parent.width
                    height: 72
                    VeskaAvatar {
                        id: previewAvatar
                        x: 16
                        anchors.verticalCenter: parent.verticalCenter
                        size: 44
                        avatarUrl: controller.avatarUrl
                        name: controller.title
                        isInactive: !controller.peerActive
                    }
                    Column {
                        anchors.left: previewAvatar.right
                        anchors.leftMargin: 12
                        anchors.right: parent.right
                        anchors.rightMargin: 16
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 2
                        Item {
                            width: parent.width
                            height: previewTitle.implicitHeight
                            Text {
                                id: previewTitle
                                objectName: "roomOptionsPreviewTitle"
                                anchors.left: parent.left
                                anchors.right: previewTime.left
                                anchors.rightMargin: 8
                                elide: Text.ElideRight
                                maximumLineCount: 1
                                text: controller.title
                                textFormat: Text.PlainText
                                color: Theme.textPrimary
                                font: Theme.titleSmall
                            }
                            Text {
                                id: previewTime
                                objectName: "roomOptionsPreviewTime"
                                anchors.right: parent.right
                                text: sheet.opened ? menu.formatTime(controller.lastMessageTime) : ""
                                textFormat: Text.PlainText
                                color: Theme.textTertiary
                                font: Theme.labelSmall
                            }
                        }
                        Text {
                            objectName: "roomOptionsPreviewText"
                            width: parent.width
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            text: controller.previewText
                            textFormat: Text.PlainText
                            color: Theme.textSecondary
                            font: Theme.bodySmall
                        }
                    }
                }
                Repeater {
                    model: sheet.opened ? controller.entries : []
                    delegate: Column {
                        id: sheetEntry
                        required property var modelData
                        width: sheetColumn.width
                        Rectangle { visible: sheetEntry.modelData.setApart; width: parent.width; height: 1; color: Theme.border }
                        RoomOptionsMenuRow {
                            width: parent.width
                            iconSize: 20
                            entry: sheetEntry.modelData
                            onClicked: controller.activate(entry.key)
                        }
                    }
                }
            }
        }
    }

    Dialog {
        id: leaveDialog
        objectName: "roomLeaveDialog"
        parent: Overlay.overlay
        modal: true
        anchors.centerIn: parent
        width: Math.min(parent ? parent.width - 48 : 360, 400)
        header: Row {
            padding: 20
            spacing: 8
            VeskaIcon {
                anchors.verticalCenter: parent.verticalCenter
                width: 24
                height: 24
                name: controller.leaveDialog.icon ?? ""
                color: "#EF4444"
            }
            Text {
                objectName: "roomLeaveTitle"
                anchors.verticalCenter: parent.verticalCenter
                text: controller.leaveDialog.title ?? ""
                textFormat: Text.PlainText
                color: Theme.textPrimary
                font: Theme.titleMedium
            }
        }
        contentItem: Text {
            objectName: "roomLeaveBody"
            wrapMode: Text.WordWrap
            text: controller.leaveDialog.body ?? ""
            textFormat: Text.PlainText
            color: Theme.textSecondary
            font: Theme.bodyMedium
        }
        footer: DialogButtonBox {
            Button {
                objectName: "roomLeaveCancel"
                text: controller.leaveDialog.cancel ?? ""
                DialogButtonBox.buttonRole: DialogButtonBox.RejectRole
            }
            Button {
                objectName: "roomLeaveConfirm"
                text: controller.leaveDialog.confirm ?? ""
                DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole
                palette.buttonText: "#EF4444"
            }
        }
        onAccepted: controller.leave()
    }
}
