import QtQuick
import QtQuick.Controls
import Tessaly.App
import Tessaly.Widgets

// The narrow posts tab without a post: its loading text while the feed
// loads, else the empty state.
Column {
    id: state

    required property var wall

    topPadding: 40
    bottomPadding: 40
    spacing: 10

    BusyIndicator {
        visible: state.wall.feedLoading
        running: visible
        anchors.horizontalCenter: parent.horizontalCenter
        width: 28
        height: 28
    }
    VeskaIcon {
        visible: !state.wall.feedLoading
        anchors.horizontalCenter: parent.horizontalCenter
        width: 40
        height: 40
        name: "dynamic_feed"
        color: Theme.textSecondary
    }
    Text {
        objectName: "wallPostsState"
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: state.wall.feedLoading ? "Đang tải bài viết..."
            : state.wall.isMe ? "Bạn chưa có bài viết nào trên trang cá nhân" : "Chưa có bài viết nào trên trang cá nhân"
        textFormat: Text.PlainText
        color: Theme.textSecondary
        font.pixelSize: 14
    }
}
