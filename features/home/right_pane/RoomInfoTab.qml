import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Chat
import Tessaly.Home

// The room info tab: the room's identity, the user's role and the room link,
// the quick actions, the administration box, the members, the encryption
// state, mark read and leaving. Changes go through the pane's administration
// and are said in snack bars over the pane.
Item {
    id: tab
    objectName: "roomInfoTab"

    // The pane's WebRightDetailPaneController, or a test's own.
    required property var controller
    // Where the snack bars show.
    property Item feedbackContext: tab
    readonly property var info: controller.roomInfo
    readonly property var members: controller.members
    readonly property var admin: controller.admin
    readonly property color orange: "#EA580C"
    readonly property color darkOrange: "#C2410C"

    function say(text, durationMs, error) {
        if (error)
            SnackBar.showError(tab.feedbackContext, text, durationMs)
        else
            SnackBar.show(tab.feedbackContext, text, durationMs)
    }
    function quoted(text) { return "\"" + text + "\"" }
    function openAddMember() { addMember.show() }
    function editName() { nameDialog.edit(tab.admin.currentName()) }
    function editTopic() { topicDialog.edit(tab.admin.currentTopic()) }
    function openSettings(canEdit) {
        if (!tab.info.settingsAvailable)
            return
        roomSettings.roomId = tab.controller.roomId
        roomSettings.canEdit = canEdit
        roomSettings.show()
    }
    function memberOption(member, entry) {
        switch (entry.value) {
        case "view_profile":
            profileOpener.open({userId: member.userId, roomId: tab.controller.roomId})
            break
        case "direct_chat":
            tab.admin.startDirectChat(member.userId)
            break
        case "copy_id":
            tab.members.copyId(member.userId)
            VeskaToast.show(tab.feedbackContext, "Đã sao chép ID: " + member.userId, "copy")
            break
        case "unban":
            tab.admin.unban(member.userId, member.name)
            break
        case "promote_admin":
        case "promote_mod":
        case "demote_member":
            confirm.ask("", "Thay đổi vai trò thành viên",
                        "Bạn có chắc chắn muốn đặt vai trò của " + quoted(member.name) + " thành "
                        + quoted(entry.roleName) + "?", "Xác nhận", Theme.primary,
                        () => tab.admin.setPowerLevel(member.userId, member.name, entry.level, entry.roleName))
            break
        case "kick":
        case "revoke_invite":
            confirm.ask("remove_circle_outline", "Xóa thành viên",
                        "Bạn có chắc chắn muốn mời " + quoted(member.name) + " ra khỏi phòng trò chuyện không?",
                        "Xóa khỏi phòng", tab.darkOrange, () => tab.admin.kick(member.userId, member.name))
            break
        case "ban":
            confirm.ask("block", "Chặn thành viên",
                        "Thành viên " + quoted(member.name)
                        + " sẽ bị cấm tham gia lại phòng này vĩnh viễn cho đến khi được bỏ chặn.",
                        "Chặn vĩnh viễn", Theme.error, () => tab.admin.ban(member.userId, member.name))
            break
        }
    }
    function askLeave() {
        if (tab.info.isDirect)
            confirm.ask("delete", "Xóa cuộc trò chuyện",
                        "Bạn có chắc chắn muốn xóa cuộc trò chuyện này? Cuộc trò chuyện sẽ được xóa khỏi danh sách của bạn.",
                        "Xóa", Theme.error, () => tab.admin.leave(true))
        else
            confirm.ask("logout", "Rời khỏi phòng trò chuyện",
                        tab.info.isAdmin
                        ? "Bạn là Trưởng nhóm của phòng này. Nếu bạn rời phòng mà chưa chuyển quyền, nhóm có thể không còn người quản trị. Bạn có chắc chắn muốn rời không?"
                        : "Bạn có chắc chắn muốn rời khỏi phòng trò chuyện này không? Bạn sẽ không còn nhận được tin nhắn từ phòng này nữa.",
                        "Rời phòng", tab.darkOrange, () => tab.admin.leave(false))
    }

    Connections {
        target: tab.admin
        function onFeedback(text, durationMs, error) { tab.say(text, durationMs, error) }
    }
    Connections {
        target: tab.info
        function onLinkCopied() { tab.say("Đã sao chép liên kết phòng vào bộ nhớ tạm", 4000, false) }
        function onFeedback(text, durationMs, error) { tab.say(text, durationMs, error) }
    }

    Text {
        objectName: "roomInfoUnknown"
        visible: !tab.info.known
        anchors.centerIn: parent
        text: "Không tìm thấy thông tin phòng"
        color: Theme.textSecondary
        font: Theme.bodyMedium
    }

    // The members are the list's lines, between the room's own sections above
    // and below them, so only the lines in sight are made.
    ListView {
        id: scroll
        objectName: "roomInfoScroll"
        visible: tab.info.known
        anchors.fill: parent
        clip: true
        reuseItems: true
        // No current row: the view gives its current row the keyboard, taking it
        // from the fields above the rows as they change. The view sets row 0
        // current once rows come; setting -1 then keeps it so.
        onCurrentIndexChanged: if (currentIndex !== -1) currentIndex = -1
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}
        model: tab.info.isDirect ? null : tab.members.rows
        delegate: RoomInfoMemberLine {
            width: ListView.view.width
            members: tab.members
            onOptionChosen: (member, entry) => tab.memberOption(member, entry)
            onProfileRequested: member => profileOpener.open({userId: member.userId, roomId: tab.controller.roomId})
        }

        header: ColumnLayout {
            width: scroll.width
            height: implicitHeight
            spacing: 16

            RoomInfoIdentity {
                // Its lines are limited by its width, so it takes the tab's width.
                Layout.preferredWidth: scroll.width
                Layout.maximumWidth: scroll.width
                Layout.topMargin: 20
                info: tab.info
                onAvatarChangeRequested: tab.admin.changeAvatar()
                onNameEditRequested: tab.editName()
                onTopicEditRequested: tab.editTopic()
                onLinkCopyRequested: tab.info.copyLink()
            }

            RowLayout {
                objectName: "roomQuickActions"
                Layout.fillWidth: true
                Layout.leftMargin: 8
                Layout.rightMargin: 8
                spacing: 0
                RoomInfoAction {
                    objectName: "quickActionWall"
                    Layout.fillWidth: true
                    Layout.alignment: Qt.AlignTop
                    icon: tab.info.isDirect ? "history" : "groups"
                    label: tab.info.isDirect ? "Nhật ký" : "Tường nhóm"
                    onActivated: {
                        if (!tab.info.isDirect)
                            AppRouter.pushNamed("group-wall", {roomId: tab.controller.roomId})
                        else if (tab.info.peerUserId !== "")
                            unavailable.present("SocialProfileScreen", {userId: tab.info.peerUserId})
                    }
                }
                RoomInfoAction {
                    objectName: "quickActionSearch"
                    Layout.fillWidth: true
                    Layout.alignment: Qt.AlignTop
                    icon: "search"
                    label: "Tìm kiếm"
                    onActivated: tab.controller.tabChangeRequested("search")
                }
                RoomInfoAction {
                    objectName: "quickActionMedia"
                    Layout.fillWidth: true
                    Layout.alignment: Qt.AlignTop
                    icon: "image"
                    label: "Ảnh & File"
                    onActivated: gallery.show(0)
                }
                RoomInfoAction {
                    objectName: "quickActionPolls"
                    visible: !tab.info.isDirect
                    Layout.fillWidth: true
                    Layout.alignment: Qt.AlignTop
                    icon: "checklist"
                    label: "Bình chọn"
                    onActivated: gallery.show(3)
                }
                RoomInfoAction {
                    objectName: "quickActionPinned"
                    Layout.fillWidth: true
                    Layout.alignment: Qt.AlignTop
                    icon: "push_pin"
                    label: "Đã ghim"
                    onActivated: tab.controller.tabChangeRequested("pinned")
                }
                RoomInfoAction {
                    objectName: "quickActionNotifications"
                    Layout.fillWidth: true
                    Layout.alignment: Qt.AlignTop
                    icon: "notifications_active"
                    label: "Thông báo"
                    onActivated: notifications.open()
                }
                RoomInfoAction {
                    objectName: "quickActionInvite"
                    visible: tab.info.canInvite
                    Layout.fillWidth: true
                    Layout.alignment: Qt.AlignTop
                    highlight: true
                    icon: "person_add"
                    label: "Thêm TV"
                    onActivated: tab.openAddMember()
                }
            }

            DirectPeerContactCard {
                visible: tab.info.isDirect && peerUserId.trim() !== ""
                Layout.fillWidth: true
                Layout.leftMargin: 16
                Layout.rightMargin: 16
                peerUserId: tab.info.isDirect ? tab.info.peerUserId : ""
                displayName: tab.info.title
                onDetailsRequested: profileOpener.open({userId: tab.info.peerUserId, roomId: tab.controller.roomId})
            }

            RoomAdminBox {
                visible: !tab.info.isDirect && tab.info.showsAdministration
                Layout.fillWidth: true
                Layout.leftMargin: 16
                Layout.rightMargin: 16
                info: tab.info
                onRenameRequested: tab.editName()
                onAddMemberRequested: tab.openAddMember()
                onSettingsRequested: tab.openSettings(true)
            }

            RoomInfoMembers {
                visible: !tab.info.isDirect
                Layout.fillWidth: true
                Layout.bottomMargin: 4
                controller: tab.controller
                onInviteRequested: tab.openAddMember()
            }
        }

        footer: ColumnLayout {
            width: scroll.width
            height: implicitHeight
            spacing: 16

            Rectangle {
                Layout.fillWidth: true
                Layout.topMargin: 16
                Layout.preferredHeight: 1
                color: Theme.border
            }
            RowLayout {
                objectName: "encryptionRow"
                Layout.fillWidth: true
                Layout.leftMargin: 16
                Layout.rightMargin: 16
                spacing: 10
                readonly property color tone: tab.info.isEncrypted ? Theme.success : Theme.textTertiary
                VeskaIcon {
                    Layout.preferredWidth: 20
                    Layout.preferredHeight: 20
                    name: tab.info.isEncrypted ? "lock" : "lock_open"
                    color: parent.tone
                }
                Text {
                    Layout.fillWidth: true
                    text: "Mã hóa đầu cuối (E2EE)"
                    color: Theme.textPrimary
                    font: Theme.bodyMedium
                }
                Rectangle {
                    implicitWidth: encryptionState.implicitWidth + 16
                    implicitHeight: 22
                    radius: 11
                    color: Qt.rgba(parent.tone.r, parent.tone.g, parent.tone.b, 0.15)
                    Text {
                        id: encryptionState
                        objectName: "encryptionState"
                        anchors.centerIn: parent
                        text: tab.info.isEncrypted ? "Bật" : "Tắt"
                        textFormat: Text.PlainText
                        color: parent.parent.tone
                        font.pixelSize: 12
                        font.bold: true
                    }
                }
            }

            WideAction {
                objectName: "markRoomRead"
                icon: "done_all"
                tone: Theme.success
                outlined: true
                text: "Đánh dấu đã đọc (phòng & luồng)"
                onClicked: tab.info.markRead()
            }
            WideAction {
                objectName: "leaveRoom"
                Layout.bottomMargin: 20
                icon: tab.info.isDirect ? "delete" : "logout"
                tone: tab.info.isDirect ? Theme.error : tab.orange
                text: tab.info.isDirect ? "Xóa cuộc trò chuyện" : "Rời khỏi phòng trò chuyện"
                onClicked: tab.askLeave()
            }
        }
    }

    // A full-width action at the tab's end.
    component WideAction: Rectangle {
        id: action
        property string icon
        property string text
        property color tone
        property bool outlined: false
        signal clicked()
        Layout.fillWidth: true
        Layout.leftMargin: 16
        Layout.rightMargin: 16
        implicitHeight: 44
        radius: 10
        color: outlined ? "transparent" : Qt.rgba(tone.r, tone.g, tone.b, press.pressed ? 0.16 : 0.08)
        border.color: outlined ? tone : "transparent"
        Accessible.role: Accessible.Button
        Accessible.name: text
        Row {
            anchors.centerIn: parent
            spacing: 8
            VeskaIcon {
                anchors.verticalCenter: parent.verticalCenter
                width: 18
                height: 18
                name: action.icon
                color: action.tone
            }
            Text {
                objectName: action.objectName + "Label"
                anchors.verticalCenter: parent.verticalCenter
                text: action.text
                textFormat: Text.PlainText
                color: action.tone
                font: Theme.labelLarge
            }
        }
        TapHandler {
            id: press
            onTapped: action.clicked()
        }
    }

    RoomConfirmDialog {
        id: confirm
        objectName: "roomInfoConfirm"
        property var action: null
        function ask(icon, title, text, confirmText, color, run) {
            confirm.icon = icon
            confirm.title = title
            confirm.text = text
            confirm.confirmText = confirmText
            confirm.confirmColor = color
            confirm.action = run
            confirm.open()
        }
        onConfirmed: if (action) action()
    }
    RoomTextEditDialog {
        id: nameDialog
        objectName: "roomNameDialog"
        title: "Đổi tên phòng trò chuyện"
        placeholder: "Nhập tên phòng mới..."
        submit: text => tab.admin.rename(text)
    }
    RoomTextEditDialog {
        id: topicDialog
        objectName: "roomTopicDialog"
        title: "Đổi mô tả / chủ đề phòng"
        placeholder: "Nhập chủ đề hoặc thông báo của phòng..."
        multiLine: true
        submit: text => {
            tab.admin.setTopic(text)
            return true
        }
    }
    RoomNotificationDialog {
        id: notifications
        objectName: "roomNotificationDialog"
        onLevelChosen: level => tab.admin.setNotificationLevel(level)
        onSettingsRequested: tab.openSettings(tab.admin.mayChangeRoomInfo())
    }
    SmartAddMemberDialog {
        id: addMember
        roomId: tab.controller.roomId
        feedbackContext: tab.feedbackContext
    }
    MediaGalleryDialog {
        id: gallery
        roomId: tab.controller.roomId
        feedbackContext: tab.feedbackContext
    }
    RoomSettingsDialog {
        id: roomSettings
        feedbackContext: tab.feedbackContext
    }
    ScreenUnavailableDialog {
        id: unavailable
    }
    UserProfileOpener {
        id: profileOpener
    }
}
