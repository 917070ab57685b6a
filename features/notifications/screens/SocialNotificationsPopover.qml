import QtQuick
import QtQuick.Controls
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Notifications

// The notifications panel dropped down under the feed's bell on wide windows.
Popup {
    id: popover
    objectName: "socialNotificationsPopover"

    // The bell it stands under; without a laid-out one it stands at the default place.
    property Item button
    readonly property var geometry: notifications.popoverGeometry(button, parent ? parent.width : 0,
                                                                  parent ? parent.height : 0)

    parent: Overlay.overlay
    modal: true
    dim: true
    padding: 0
    x: (parent ? parent.width : 0) - geometry.rightInset - width
    y: geometry.top
    width: geometry.width
    height: Math.min(panel.implicitHeight, geometry.maxHeight)
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    transformOrigin: Popup.TopRight
    Overlay.modal: Rectangle {
        objectName: "socialNotificationsBarrier"
        color: Qt.rgba(0, 0, 0, 0.16)
        Accessible.name: "Đóng thông báo Nhật ký"
    }
    enter: Transition {
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 160; easing.type: Easing.OutCubic }
        NumberAnimation { property: "scale"; from: 0.96; to: 1; duration: 160; easing.type: Easing.OutCubic }
    }
    onClosed: destroy()

    // Leaves the panel, then opens the location on the window's navigator.
    function go(location) {
        close()
        if (location.length > 0)
            AppRouter.push(location)
    }

    SocialNotificationsModel {
        id: notifications
        objectName: "socialNotificationsPanelModel"
    }

    background: Rectangle {
        radius: 18
        color: Theme.surface
        border.color: Theme.border
    }

    contentItem: Item {
        Column {
            id: panel
            width: parent.width
            topPadding: 12

            Item {
                width: parent.width
                height: 40
                Row {
                    x: 16
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 8
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: "Thông báo"
                        textFormat: Text.PlainText
                        color: Theme.textPrimary
                        font.family: Theme.fontFamily
                        font.pixelSize: 17
                        font.weight: Font.Bold
                    }
                    Rectangle {
                        objectName: "socialNotificationsPanelCount"
                        visible: notifications.unreadCount > 0
                        anchors.verticalCenter: parent.verticalCenter
                        width: Math.max(20, countText.implicitWidth + 10)
                        height: 20
                        radius: 10
                        color: "#EF4444"
                        Text {
                            id: countText
                            anchors.centerIn: parent
                            text: notifications.unreadCount
                            textFormat: Text.PlainText
                            color: "white"
                            font.pixelSize: 11
                            font.weight: Font.Bold
                        }
                    }
                }
                Row {
                    anchors.right: parent.right
                    anchors.rightMargin: 6
                    anchors.verticalCenter: parent.verticalCenter
                    ToolButton {
                        objectName: "socialNotificationsPanelReadAll"
                        visible: notifications.unreadCount > 0
                        contentItem: Text {
                            text: "Đọc tất cả"
                            textFormat: Text.PlainText
                            color: Theme.accentText
                            font.family: Theme.fontFamily
                            font.pixelSize: 13
                            verticalAlignment: Text.AlignVCenter
                        }
                        onClicked: notifications.markAllRead()
                    }
                    ToolButton {
                        objectName: "socialNotificationsPanelSettings"
                        contentItem: VeskaIcon { name: "tune"; color: Theme.textSecondary }
                        onClicked: popover.go("/settings/notifications")
                        HoverTip { text: "Cài đặt thông báo Nhật ký"; shown: parent.hovered; delay: 400 }
                    }
                    ToolButton {
                        objectName: "socialNotificationsPanelFullPage"
                        contentItem: VeskaIcon { name: "open_in_new"; color: Theme.textSecondary }
                        onClicked: popover.go("/notifications/social")
                        HoverTip { text: "Mở trang thông báo đầy đủ"; shown: parent.hovered; delay: 400 }
                    }
                }
            }

            Flickable {
                width: parent.width
                height: Math.min(list.implicitHeight, Math.max(0, popover.geometry.maxHeight - 12 - 40 - 2 - 44))
                contentHeight: list.implicitHeight
                clip: true
                SocialNotificationsList {
                    id: list
                    width: parent.width
                    model: notifications
                    compact: true
                    allLabel: "Tất cả"
                    onOpened: id => popover.go(notifications.open(id))
                    onSenderOpened: senderId => popover.go(notifications.senderWall(senderId))
                }
            }
            Rectangle { width: parent.width; height: 1; color: Theme.border }
            ToolButton {
                objectName: "socialNotificationsPanelSeeAll"
                width: parent.width
                height: 44
                contentItem: Text {
                    text: "Xem tất cả trong trang Thông báo"
                    textFormat: Text.PlainText
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    color: Theme.accentText
                    font.family: Theme.fontFamily
                    font.pixelSize: 14
                    font.weight: Font.DemiBold
                }
                onClicked: popover.go("/notifications/social")
            }
        }
    }
}
