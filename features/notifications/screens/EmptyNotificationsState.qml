import QtQuick
import Tessaly.App
import Tessaly.Widgets

// What an empty list says: everything read, or nothing yet.
Column {
    id: empty
    property bool unreadOnly: false

    spacing: 10
    topPadding: 28
    bottomPadding: 28

    Rectangle {
        anchors.horizontalCenter: parent.horizontalCenter
        width: 60
        height: 60
        radius: 30
        color: Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, 0.12)
        VeskaIcon {
            anchors.centerIn: parent
            width: 28
            height: 28
            name: empty.unreadOnly ? "mark_email_read" : "notifications_none"
            color: Theme.primary
        }
    }
    Text {
        objectName: "emptyNotificationsTitle"
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        text: empty.unreadOnly ? "Bạn đã đọc hết thông báo mới!" : "Chưa có thông báo tương tác nào"
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: Theme.textPrimary
        font.family: Theme.fontFamily
        font.pixelSize: 15
        font.weight: Font.Bold
    }
    Text {
        objectName: "emptyNotificationsLine"
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        text: empty.unreadOnly ? "Chuyển sang mục \"Tất cả\" để xem lại lịch sử tương tác."
                               : "Khi đồng nghiệp bày tỏ cảm xúc, bình luận hoặc nhắc tên bạn,\nthông báo sẽ xuất hiện tại đây."
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: Theme.textSecondary
        font.family: Theme.fontFamily
        font.pixelSize: 13
    }
}
