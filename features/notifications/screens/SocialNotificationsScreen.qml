import QtQuick
import QtQuick.Controls
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Notifications

// The feed's interaction notifications on a page of their own.
Rectangle {
    id: screen
    objectName: "socialNotificationsScreen"
    color: Theme.background

    SocialNotificationsModel {
        id: notifications
        objectName: "socialNotificationsModel"
    }

    VeskaAppBar {
        id: bar
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        title: "Thông báo Nhật ký"

        Rectangle {
            objectName: "socialNotificationsNewPill"
            visible: notifications.unreadCount > 0
            anchors.verticalCenter: parent.verticalCenter
            width: newText.implicitWidth + 14
            height: 22
            radius: 11
            color: "#EF4444"
            Text {
                id: newText
                anchors.centerIn: parent
                text: notifications.unreadCount + " mới"
                textFormat: Text.PlainText
                color: "white"
                font.family: Theme.fontFamily
                font.pixelSize: 12
                font.weight: Font.Bold
            }
        }
        ToolButton {
            objectName: "socialNotificationsReadAll"
            visible: notifications.unreadCount > 0
            contentItem: Row {
                spacing: 4
                VeskaIcon { anchors.verticalCenter: parent.verticalCenter; width: 18; height: 18; name: "done_all"; color: Theme.primary }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Đọc tất cả"
                    textFormat: Text.PlainText
                    color: Theme.accentText
                    font.family: Theme.fontFamily
                    font.pixelSize: 14
                }
            }
            onClicked: notifications.markAllRead()
        }
        ToolButton {
            objectName: "socialNotificationsRefresh"
            contentItem: VeskaIcon { name: "refresh"; color: bar.titleColor }
            onClicked: notifications.refresh()
            HoverTip { text: "Làm mới thông báo"; shown: parent.hovered; delay: 400 }
        }
        ToolButton {
            objectName: "socialNotificationsSettings"
            contentItem: VeskaIcon { name: "tune"; color: bar.titleColor }
            onClicked: AppRouter.push("/settings/notifications")
            HoverTip { text: "Cài đặt thông báo Nhật ký"; shown: parent.hovered; delay: 400 }
        }
    }
    Rectangle {
        anchors.top: bar.bottom
        width: parent.width
        height: 1
        color: Theme.border
    }

    Flickable {
        id: page
        objectName: "socialNotificationsPage"
        anchors.top: bar.bottom
        anchors.topMargin: 1
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        contentHeight: Math.max(height + 1, content.implicitHeight + 32)
        boundsBehavior: Flickable.DragOverBounds
        clip: true
        // Pulled down far enough, the list is fetched again.
        onDragEnded: if (contentY < -64) notifications.refresh()

        BusyIndicator {
            objectName: "socialNotificationsRefreshing"
            anchors.horizontalCenter: parent.horizontalCenter
            y: 4
            width: 28
            height: 28
            running: notifications.refreshing
            visible: running
            z: 1
        }

        SocialNotificationsList {
            id: content
            model: notifications
            width: Math.min(page.width - 32, 680)
            x: (page.width - width) / 2
            y: 16
            onOpened: id => {
                const location = notifications.open(id)
                if (location.length > 0)
                    AppRouter.push(location)
            }
            onSenderOpened: senderId => AppRouter.push(notifications.senderWall(senderId))
        }
    }
}
