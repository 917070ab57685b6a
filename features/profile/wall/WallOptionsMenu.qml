import QtQuick
import QtQuick.Controls
import Tessaly.App
import Tessaly.Widgets

// Another user's options: the profile view with the QR code, the AI
// openers, diary sharing and the profile link.
Menu {
    id: menu

    required property var wall
    property var entries

    // Opens under the button with their right edges lined up; the width is
    // fixed so that it is known when the menu is placed inside the window.
    function openUnder(button) {
        popup(button, button.width - width, button.height)
    }

    objectName: "wallOptionsMenu"
    width: 260
    margins: 8
    // Its own colours: the style's follow a palette that not every host sets.
    background: Rectangle {
        objectName: "wallOptionsBackground"
        color: Theme.surface
        border.color: Theme.border
        radius: 10
    }

    component Entry: MenuItem {
        id: entry
        property string iconName
        property color tint: Theme.textPrimary
        background: Rectangle {
            color: entry.highlighted ? Theme.accentSurface : "transparent"
            radius: 6
        }
        contentItem: Row {
            spacing: 12
            VeskaIcon { anchors.verticalCenter: parent.verticalCenter; width: 20; height: 20; name: entry.iconName; color: entry.tint }
            Text {
                objectName: "wallOptionLabel"
                anchors.verticalCenter: parent.verticalCenter
                width: entry.availableWidth - 32
                elide: Text.ElideRight
                text: entry.text
                textFormat: Text.PlainText
                color: Theme.textPrimary
                font.family: Theme.fontFamily
                font.pixelSize: 14
            }
        }
    }

    Entry {
        objectName: "profile_detail"
        iconName: "qr_code"
        text: "Hồ sơ & Mã QR"
        onTriggered: menu.entries.openProfileDetail()
    }
    Entry {
        objectName: "ai_icebreaker"
        iconName: "auto_awesome"
        tint: "#7C3AED"
        text: "AI Gợi ý bắt chuyện"
        onTriggered: menu.entries.aiSummary()
    }
    Entry {
        objectName: "friend_sharing"
        iconName: menu.wall.friendSharing ? "remove_circle_outline" : "group"
        tint: menu.wall.friendSharing ? "#DC2626" : "#16A34A"
        text: menu.wall.friendSharing ? "Hủy bạn bè Nhật ký" : "Kết bạn Nhật ký riêng tư"
        onTriggered: menu.entries.friendSharing()
    }
    Entry {
        objectName: "copy_profile_link"
        iconName: "share"
        text: "Chia sẻ trang cá nhân"
        onTriggered: menu.entries.copyProfileLink()
    }
}
