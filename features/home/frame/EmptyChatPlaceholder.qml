import QtQuick
import Tessaly.App
import Tessaly.Widgets

// What the chat area shows while no room is selected.
Rectangle {
    objectName: "emptyChatPlaceholder"
    color: Theme.background

    Column {
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 420)
        spacing: 12

        VeskaIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 64
            height: 64
            name: "chat_bubble"
            color: Theme.textTertiary
        }
        Text {
            objectName: "emptyChatTitle"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            color: Theme.textPrimary
            font: Theme.titleMedium
            text: "Chọn một cuộc trò chuyện để bắt đầu"
        }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            color: Theme.textSecondary
            font: Theme.bodyMedium
            text: "Nhắn tin bảo mật mã hóa đầu cuối E2EE với Tessaly"
        }
    }
}
