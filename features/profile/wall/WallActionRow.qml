import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets

// The own wall's buttons (new post, edits, work status, settings), or
// another user's: message, follow, calls and the options menu.
Item {
    id: actions

    required property var wall
    property var entries

    signal composerRequested()

    implicitHeight: actions.wall.isMe ? own.implicitHeight : other.implicitHeight

    Flow {
        id: own
        objectName: "wallOwnActions"
        visible: actions.wall.isMe
        width: parent.width
        spacing: 8
        WallButton {
            objectName: "wallNewPost"
            filled: true
            iconName: "add_circle"
            text: "Đăng bài mới"
            onClicked: actions.composerRequested()
        }
        WallButton {
            objectName: "wallEditContact"
            iconName: "contact_page_outlined"
            text: "Chỉnh sửa thông tin"
            onClicked: actions.entries.editContact()
        }
        WallButton {
            objectName: "wallEditBioAction"
            iconName: "edit"
            text: "Chỉnh sửa tiểu sử"
            onClicked: actions.entries.editBio()
        }
        WallButton {
            objectName: "wallWorkStatusAction"
            iconName: "flash_on"
            accent: "#D97706"
            text: "Trạng thái làm việc"
            onClicked: actions.entries.aiWorkStatus()
        }
        WallIconButton {
            objectName: "wallSettings"
            size: 38
            iconName: "settings"
            tip: "Cài đặt ứng dụng"
            onClicked: AppRouter.push("/settings")
        }
    }

    RowLayout {
        id: other
        objectName: "wallOtherActions"
        visible: !actions.wall.isMe
        width: parent.width
        spacing: 8
        WallButton {
            objectName: "wallMessage"
            Layout.fillWidth: true
            Layout.preferredWidth: 3
            filled: true
            iconName: "chat_bubble_outline"
            text: "Nhắn tin"
            onClicked: actions.entries.directChat()
        }
        WallButton {
            objectName: "wallFollow"
            Layout.fillWidth: true
            Layout.preferredWidth: 3
            tinted: actions.wall.following
            iconName: actions.wall.following ? "check" : "person_add"
            text: actions.wall.following ? "Đang theo dõi" : "Theo dõi"
            onClicked: actions.entries.follow()
        }
        WallIconButton {
            objectName: "wallVoiceCall"
            accent: "#16A34A"
            iconName: "phone"
            tip: "Gọi thoại"
            onClicked: actions.entries.voiceCall()
        }
        WallIconButton {
            objectName: "wallVideoCall"
            accent: "#7C3AED"
            iconName: "videocam"
            tip: "Gọi video"
            onClicked: actions.entries.videoCall()
        }
        WallIconButton {
            id: moreButton
            objectName: "wallOptions"
            iconName: "more_horiz"
            tip: "Tùy chọn khác"
            onClicked: menu.openUnder(moreButton)
        }
    }

    WallOptionsMenu {
        id: menu
        wall: actions.wall
        entries: actions.entries
    }
}
