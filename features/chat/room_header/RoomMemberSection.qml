import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Chat

// The group's members in the room information sheet: the load of the full
// list when the one held is not complete, and what a member's line asks for.
// The members themselves are the lines of the sheet's list.
ColumnLayout {
    id: section
    objectName: "memberSection"

    property string roomId
    // RoomMemberSectionController, or a test's stand-in.
    property var members: ownMembers

    signal profileRequested(string userId)
    signal roomOpenRequested(string location)

    function choose(value, userId) {
        if (value === "kick" || value === "ban") {
            confirm.ask(value, userId)
            return
        }
        members.act(value, userId)
    }

    // The colour of a member's role.
    function roleColor(kind) {
        switch (kind) {
        case "owner": return "#D97706"
        case "deputy": return "#2563EB"
        case "invited": return "#EA580C"
        case "banned": return Theme.error
        default: return Theme.textSecondary
        }
    }

    spacing: 0

    RoomMemberSectionController {
        id: ownMembers
        roomId: section.roomId
    }
    Connections {
        target: section.members
        ignoreUnknownSignals: true
        function onToast(text) { VeskaToast.show(section, text) }
        function onProfileRequested(userId) { section.profileRequested(userId) }
        function onRoomOpenRequested(location) { section.roomOpenRequested(location) }
    }

    RoomMemberLoadRow {
        Layout.fillWidth: true
        Layout.leftMargin: 16
        Layout.rightMargin: 16
        members: section.members
    }
    Text {
        Layout.fillWidth: true
        Layout.leftMargin: 16
        Layout.rightMargin: 16
        Layout.bottomMargin: 4
        wrapMode: Text.WordWrap
        text: "Chạm vào thành viên để xem thông tin, nhắn tin riêng hoặc gọi điện."
        color: Theme.textSecondary
        font: Theme.bodySmall
    }
    RoomConfirmDialog {
        id: confirm
        objectName: "memberConfirmDialog"
        property string action
        property string userId
        property bool invited: false
        function ask(value, target) {
            action = value
            userId = target
            invited = section.members.invitedRows.some(row => row.userId === target)
            const name = section.members.memberName(target)
            if (value === "ban") {
                title = "Chặn " + name + " khỏi nhóm?"
                text = name + " sẽ bị xóa khỏi nhóm và không thể tham gia lại cho đến khi được gỡ chặn."
                confirmText = "Chặn"
            } else if (invited) {
                title = "Thu hồi lời mời?"
                text = "Lời mời tham gia nhóm của " + name + " sẽ bị hủy."
                confirmText = "Thu hồi"
            } else {
                title = "Xóa " + name + " khỏi nhóm?"
                text = name + " sẽ không còn nhận được tin nhắn của nhóm."
                confirmText = "Xóa"
            }
            open()
        }
        onConfirmed: section.members.act(action, userId)
    }
}
