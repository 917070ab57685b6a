import QtQuick
import QtQuick.Controls
import Tessaly.App
import Tessaly.Widgets

// The about tab: the AI overview, the detail rows and, on the own wall,
// the way to the sessions and devices.
Rectangle {
    id: tab

    required property var wall
    property var entries

    implicitHeight: column.implicitHeight + 32
    color: Theme.isDark ? "#1E293B" : "white"
    radius: 16
    border.color: Theme.border

    Column {
        id: column
        x: 16
        y: 16
        width: parent.width - 32
        spacing: 14

        WallOverviewBox {
            width: parent.width
            title: "TRỢ LÝ AI - TỔNG QUAN HỒ SƠ"
            text: tab.wall.aboutOverview
            showsOpeners: !tab.wall.isMe
            openersIcon: "chat_bubble_outline"
            onOpenersRequested: tab.entries.aiSummary()
        }
        Item {
            width: parent.width
            height: Math.max(heading.implicitHeight, edit.implicitHeight)
            Text {
                id: heading
                anchors.verticalCenter: parent.verticalCenter
                text: "Chi tiết giới thiệu & Liên hệ"
                textFormat: Text.PlainText
                color: Theme.textPrimary
                font.pixelSize: 16
                font.bold: true
            }
            WallButton {
                id: edit
                objectName: "wallAboutEdit"
                visible: tab.wall.isMe
                anchors.right: parent.right
                implicitHeight: 32
                iconName: "notes"
                text: "Chỉnh sửa"
                background: Item {}
                onClicked: tab.entries.editContact()
            }
        }
        WallInfoRows {
            width: parent.width
            model: tab.wall.aboutRows
        }
        Rectangle { visible: tab.wall.isMe; width: parent.width; height: 1; color: Theme.border }
        AbstractButton {
            objectName: "wallSessions"
            visible: tab.wall.isMe
            width: parent.width
            implicitHeight: 52
            onClicked: AppRouter.push("/security/session-management")
            background: Item {}
            contentItem: Item {
                VeskaIcon { id: devices; anchors.verticalCenter: parent.verticalCenter; width: 22; height: 22; name: "devices"; color: Theme.primary }
                Column {
                    anchors.left: devices.right
                    anchors.leftMargin: 12
                    anchors.right: forward.left
                    anchors.verticalCenter: parent.verticalCenter
                    Text { text: "Quản lý phiên & Thiết bị"; textFormat: Text.PlainText; color: Theme.textPrimary; font.pixelSize: 14; font.bold: true }
                    Text { text: "Xem phiên hiện tại, thiết bị & đồng bộ khóa"; textFormat: Text.PlainText; color: Theme.textSecondary; font.pixelSize: 12 }
                }
                VeskaIcon { id: forward; anchors.right: parent.right; anchors.verticalCenter: parent.verticalCenter; width: 20; height: 20; name: "arrow_forward"; color: Theme.textSecondary }
            }
        }
    }
}
