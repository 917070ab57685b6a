import QtQuick
import QtQuick.Controls
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Social

// The feed options: a new page, the saved posts, the feed's privacy, and
// leaving or joining the company feed.
Menu {
    id: menu

    required property FeedScreenController controller
    signal createPageRequested()

    component Entry: MenuItem {
        id: entry
        property string iconName
        property color tint: Theme.textPrimary
        height: visible ? implicitHeight : 0
        contentItem: Row {
            spacing: 12
            VeskaIcon { anchors.verticalCenter: parent.verticalCenter; width: 20; height: 20; name: entry.iconName; color: entry.tint }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: entry.text
                textFormat: Text.PlainText
                color: entry.tint === Theme.textPrimary ? Theme.textPrimary : entry.tint
                font.family: Theme.fontFamily
                font.pixelSize: 14
            }
        }
    }

    Entry {
        objectName: "feedMenuCreatePage"
        iconName: "campaign"
        text: "Tạo Trang (Page) mới"
        onTriggered: menu.createPageRequested()
    }
    MenuSeparator {}
    Entry {
        objectName: "feedMenuSaved"
        iconName: "star"
        tint: Theme.warning
        text: "Bài viết đã lưu"
        onTriggered: AppRouter.push("/saved-posts")
    }
    Entry {
        objectName: "feedMenuPrivacy"
        iconName: "lock_outline"
        text: "Quyền riêng tư Nhật ký"
        onTriggered: AppRouter.push("/settings/social-privacy")
    }
    MenuSeparator {}
    Entry {
        objectName: "feedMenuLeave"
        visible: menu.controller.isPublicFeedJoined
        iconName: "logout"
        tint: "#EF4444"
        text: "Rời Bảng tin Orvex"
        onTriggered: menu.controller.leaveCompanyFeed()
    }
    Entry {
        objectName: "feedMenuJoin"
        visible: !menu.controller.isPublicFeedJoined
        iconName: "group_add"
        text: "Tham gia Bảng tin Orvex"
        onTriggered: menu.controller.joinCompanyFeed(false)
    }
}
