import QtQuick
import Tessaly.App

// The pills, and the visible notifications or what an empty list says; shared by the page and the panel.
Column {
    id: list
    required property var model
    property bool compact: false
    property string allLabel: "Tất cả (" + model.totalCount + ")"
    signal opened(string id)
    signal senderOpened(string senderId)

    spacing: 12

    Row {
        x: list.compact ? 12 : 0
        spacing: 8
        NotificationFilterPill {
            objectName: "notificationsAllPill"
            label: list.allLabel
            selected: !list.model.unreadOnly
            onTapped: list.model.unreadOnly = false
        }
        NotificationFilterPill {
            objectName: "notificationsUnreadPill"
            label: "Chưa đọc (" + list.model.unreadCount + ")"
            selected: list.model.unreadOnly
            onTapped: list.model.unreadOnly = true
        }
    }

    Rectangle {
        width: parent.width
        height: rowsColumn.implicitHeight
        radius: list.compact ? 0 : 14
        color: list.compact ? "transparent" : Theme.surface
        border.color: list.compact ? "transparent" : Theme.border
        clip: true

        Column {
            id: rowsColumn
            width: parent.width

            EmptyNotificationsState {
                visible: list.model.rows.length === 0
                width: parent.width
                unreadOnly: list.model.unreadOnly
            }
            Repeater {
                model: list.model.rows
                Column {
                    required property var modelData
                    required property int index
                    width: rowsColumn.width
                    Rectangle {
                        visible: index > 0
                        x: list.compact ? 70 : 72
                        width: parent.width - x
                        height: 1
                        color: Theme.border
                    }
                    SocialNotificationTile {
                        objectName: "socialNotification_" + index
                        width: parent.width
                        row: modelData
                        compact: list.compact
                        onOpened: id => list.opened(id)
                        onSenderOpened: senderId => list.senderOpened(senderId)
                    }
                }
            }
        }
    }
}
