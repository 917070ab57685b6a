import QtQuick
import QtQuick.Controls
import Tessaly.App
import Tessaly.Widgets

// System notices: a fixed sample of five, nothing loaded yet.
Rectangle {
    id: screen
    objectName: "systemNotificationsScreen"
    color: Theme.background

    VeskaAppBar {
        id: bar
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        title: "Thông báo hệ thống"
    }

    ListView {
        objectName: "systemNotificationsList"
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        topMargin: 12
        bottomMargin: 12
        spacing: 10
        clip: true
        model: 5

        delegate: Rectangle {
            required property int index
            objectName: "systemNotice_" + index
            x: 12
            width: ListView.view.width - 24
            height: content.implicitHeight + 28
            radius: 12
            color: Theme.surface
            border.color: Theme.border

            Rectangle {
                id: badge
                x: 14
                y: 14
                width: 40
                height: 40
                radius: 20
                color: Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, 0.12)
                VeskaIcon {
                    anchors.centerIn: parent
                    width: 22
                    height: 22
                    name: "info_outline"
                    color: Theme.primary
                }
            }

            Column {
                id: content
                anchors.left: badge.right
                anchors.leftMargin: 12
                anchors.right: parent.right
                anchors.rightMargin: 14
                y: 14
                spacing: 4
                Text {
                    text: "Cập nhật bảo mật"
                    textFormat: Text.PlainText
                    color: Theme.textPrimary
                    font.family: Theme.fontFamily
                    font.pixelSize: 15
                    font.weight: Font.Bold
                }
                Text {
                    width: parent.width
                    text: "Chúng tôi đã cập nhật chính sách bảo mật mới. Vui lòng xem chi tiết."
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: Theme.textSecondary
                    font.family: Theme.fontFamily
                    font.pixelSize: 14
                }
                Text {
                    text: "2 giờ trước"
                    textFormat: Text.PlainText
                    color: Theme.textTertiary
                    font.family: Theme.fontFamily
                    font.pixelSize: 12
                }
            }
        }
    }
}
