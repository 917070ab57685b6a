import QtQuick
import QtQuick.Controls
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Social

// The bookmarked posts, kept in the account so that every device shows them.
SnackBarHost {
    id: screen
    objectName: "savedPostsScreen"

    readonly property SavedPostsController controller: controller

    Rectangle { anchors.fill: parent; color: Theme.background; z: -1 }

    SavedPostsController { id: controller }

    Rectangle {
        id: bar
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        height: 64
        color: Theme.isDark ? "#1C2E24" : "white"
        ToolButton {
            id: back
            objectName: "savedBack"
            anchors.left: parent.left
            anchors.leftMargin: 4
            anchors.verticalCenter: parent.verticalCenter
            contentItem: VeskaIcon { name: "arrow_back"; color: Theme.textPrimary }
            onClicked: AppRouter.pop()
        }
        Column {
            anchors.left: back.right
            anchors.leftMargin: 8
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            Text {
                objectName: "savedTitle"
                width: parent.width
                text: "Bài viết đã lưu & Bộ sưu tập"
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: Theme.textPrimary
                font.family: Theme.fontFamily
                font.pixelSize: 17
                font.weight: Font.Bold
            }
            Text {
                objectName: "savedSubtitle"
                width: parent.width
                text: controller.subtitle
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: Theme.textSecondary
                font.family: Theme.fontFamily
                font.pixelSize: 12
            }
        }
    }

    Column {
        objectName: "savedEmpty"
        visible: controller.posts.count === 0
        anchors.centerIn: parent
        width: Math.min(420, parent.width - 48)
        spacing: 14
        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 96
            height: 96
            radius: 48
            color: Qt.rgba(0.96, 0.62, 0.04, 0.12)
            VeskaIcon { anchors.centerIn: parent; width: 48; height: 48; name: "star"; color: "#F59E0B" }
        }
        Text {
            objectName: "savedEmptyText"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: "Chưa có bài viết nào trong Bộ sưu tập"
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: Theme.textPrimary
            font.family: Theme.fontFamily
            font.pixelSize: 16
            font.weight: Font.DemiBold
        }
        Text {
            objectName: "savedEmptyHint"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: "Nhấn biểu tượng ⋯ ở góc bài viết bất kỳ trên Nhật ký và chọn \"Lưu bài viết\" để xem lại tại đây trên mọi thiết bị."
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: Theme.textSecondary
            font.family: Theme.fontFamily
            font.pixelSize: 13
        }
    }

    ListView {
        objectName: "savedList"
        visible: controller.posts.count > 0
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        topMargin: 12
        bottomMargin: 24
        spacing: 12
        clip: true
        model: controller.posts
        delegate: PostCard {
            hostKey: "saved_"
            x: (ListView.view.width - width) / 2
            width: Math.min(720, ListView.view.width - 24)
        }
    }
}
