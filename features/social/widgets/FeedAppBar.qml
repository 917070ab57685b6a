import QtQuick
import QtQuick.Controls
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Social

// The feed's app bar: the badge and title, the AI pill, the directory, the
// story studio, the bell with its unread badge, the own wall and the menu.
Rectangle {
    id: bar

    required property FeedScreenController controller
    readonly property Item bell: bell
    readonly property color foreground: Theme.isDark ? "white" : "#1E293B"

    signal directoryRequested()
    signal storyStudioRequested()
    signal optionsRequested(Item anchor)

    implicitHeight: 56
    color: Theme.isDark ? "#1C2E24" : "white"

    Row {
        anchors.left: parent.left
        anchors.leftMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        spacing: 10
        Rectangle {
            width: 32
            height: 32
            radius: 8
            color: Theme.primary
            anchors.verticalCenter: parent.verticalCenter
            VeskaIcon { anchors.centerIn: parent; width: 20; height: 20; name: "dynamic_feed"; color: "white" }
        }
        Text {
            objectName: "feedTitle"
            anchors.verticalCenter: parent.verticalCenter
            text: bar.controller.title
            textFormat: Text.PlainText
            color: bar.foreground
            font.family: Theme.fontFamily
            font.pixelSize: 18
            font.weight: Font.Bold
        }
    }

    Row {
        anchors.right: parent.right
        anchors.rightMargin: 4
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2

        AbstractButton {
            objectName: "feedAiPill"
            anchors.verticalCenter: parent.verticalCenter
            implicitWidth: pill.implicitWidth + 20
            implicitHeight: 30
            background: Rectangle { radius: height / 2; color: Qt.rgba(0.49, 0.23, 0.93, 0.12) }
            contentItem: Row {
                id: pill
                spacing: 4
                leftPadding: 10
                VeskaIcon { anchors.verticalCenter: parent.verticalCenter; width: 16; height: 16; name: "auto_awesome"; color: Theme.isDark ? "#A78BFA" : "#7C3AED" }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "AI"
                    color: Theme.isDark ? "#A78BFA" : "#7C3AED"
                    font.family: Theme.fontFamily
                    font.pixelSize: 13
                    font.weight: Font.Bold
                }
            }
            onClicked: AppRouter.push("/ai")
        }
        ToolButton {
            objectName: "feedDirectory"
            HoverTip { shown: parent.hovered; text: "Tìm trang cá nhân đồng nghiệp & Tường nhóm" }
            contentItem: VeskaIcon { name: "search"; color: bar.foreground }
            onClicked: bar.directoryRequested()
        }
        ToolButton {
            objectName: "feedStoryStudio"
            HoverTip { shown: parent.hovered; text: "Đăng tin nhanh" }
            contentItem: VeskaIcon { name: "photo_camera"; color: bar.foreground }
            onClicked: bar.storyStudioRequested()
        }
        ToolButton {
            id: bell
            objectName: "feedBell"
            HoverTip { shown: parent.hovered; text: "Thông báo Nhật ký" }
            contentItem: VeskaIcon { name: "notifications_active"; color: bar.foreground }
            onClicked: notificationsEntry.openOrNavigate(bell)
            SocialNotificationsEntry {
                id: notificationsEntry
            }
            Rectangle {
                objectName: "feedBellBadge"
                visible: bar.controller.bellBadge !== ""
                // Over the icon, which the button adds after its own children.
                z: 1
                anchors.top: parent.top
                anchors.right: parent.right
                anchors.topMargin: 4
                anchors.rightMargin: 2
                width: Math.max(18, badgeText.implicitWidth + 8)
                height: 18
                radius: 9
                color: "#EF4444"
                Text {
                    id: badgeText
                    objectName: "feedBellBadgeText"
                    anchors.centerIn: parent
                    text: bar.controller.bellBadge
                    textFormat: Text.PlainText
                    color: "white"
                    font.family: Theme.fontFamily
                    font.pixelSize: 10
                    font.weight: Font.Bold
                }
            }
        }
        ToolButton {
            objectName: "feedOwnWall"
            HoverTip { shown: parent.hovered; text: "Trang cá nhân của tôi" }
            contentItem: VeskaIcon { name: "account_circle"; color: Theme.primary }
            onClicked: AppRouter.push("/social-profile/" + encodeURIComponent(bar.controller.currentUserId))
        }
        ToolButton {
            id: overflow
            objectName: "feedOptions"
            HoverTip { shown: parent.hovered; text: "Tùy chọn Bảng tin" }
            contentItem: VeskaIcon { name: "more_vert"; color: bar.foreground }
            onClicked: bar.optionsRequested(overflow)
        }
    }
}
