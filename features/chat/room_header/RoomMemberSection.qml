import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Chat

// The group's members in the room information sheet: joined, then invited,
// then banned, with the load of the full list when the one held is not complete.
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

    // A member with the role chip beside the name and the role line under it.
    component Member: RoomMemberRow {
        required property var modelData
        Layout.fillWidth: true
        member: modelData
        roleChip: modelData.chip
        roleLine: modelData.roleLabel
        roleColor: section.roleColor(modelData.roleKind)
        onTapped: section.profileRequested(modelData.userId)
        onOptionChosen: entry => section.choose(entry.value, modelData.userId)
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
    Repeater {
        model: section.members.joinedRows
        delegate: Member {}
    }
    Text {
        objectName: "invitedHeading"
        visible: section.members.invitedRows.length > 0
        Layout.leftMargin: 16
        Layout.topMargin: 8
        text: "ĐANG CHỜ THAM GIA (" + section.members.invitedRows.length + ")"
        textFormat: Text.PlainText
        color: Theme.textSecondary
        font: Theme.labelSmall
    }
    Repeater {
        model: section.members.invitedRows
        delegate: Member {}
    }
    Text {
        objectName: "bannedHeading"
        visible: section.members.bannedRows.length > 0
        Layout.leftMargin: 16
        Layout.topMargin: 8
        text: "ĐÃ BỊ CHẶN KHỎI NHÓM"
        color: Theme.error
        font: Theme.labelSmall
    }
    Repeater {
        model: section.members.bannedRows
        delegate: Member {}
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
