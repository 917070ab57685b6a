import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Chat

// The room's menu on narrow screens: who or what the conversation is and
// every room-level action. It shows the room as it was when it opened.
Popup {
    id: sheet

    // The RoomHeader that opens it.
    required property Item host
    // RoomInfoSheetController, or a test's stand-in.
    property var info: ownInfo
    readonly property var header: host.header
    readonly property Item screen: host.screen
    property real fraction: 0.75

    function openSheet() {
        info.capture(header.isSelfChat, header.isGroup, header.presenceLabel)
        fraction = 0.75
        open()
    }
    // Each entry closes the sheet before it acts.
    function run(action) {
        close()
        action()
    }
    function openThreads(filterUnread) { host.routes.openThreadList(filterUnread ? "unread" : "all") }
    function openArchive(tab) { host.routes.openArchive(tab) }
    function openSearch() {
        if (!host.routes.openPane("search"))
            roomSearch.show()
    }
    function openPinned() {
        if (!host.routes.openPane("pinned"))
            AppRouter.push(AppRouter.roomPath(host.roomId) + "/pinned")
    }
    function addMember() {
        if (info.roomKnown)
            addMemberDialog.show()
    }
    function openSettings() {
        if (info.settingsAvailable())
            settingsDialog.openFor(host.roomId)
    }
    function selectVault(filter) {
        if (screen && screen.controller)
            screen.controller.vaultFilter = filter
    }

    parent: Overlay.overlay
    modal: true
    focus: true
    x: 0
    width: parent ? parent.width : 0
    height: parent ? Math.round(parent.height * fraction) : 0
    y: parent ? parent.height - height : 0
    padding: 0
    background: Rectangle {
        color: Theme.surface
        radius: 20
        Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 20; color: parent.color }
    }

    RoomMessageSearchDelegate {
        id: roomSearch
        roomId: sheet.host.roomId
        onHitChosen: (eventId, threadRootId, query) => ChatJump.request(sheet.host.roomId, eventId, threadRootId, query)
    }
    RoomSettingsDialog {
        id: settingsDialog
        feedbackContext: sheet.screen ? sheet.screen : sheet.host
    }
    SmartAddMemberDialog {
        id: addMemberDialog
        roomId: sheet.host.roomId
        feedbackContext: sheet.screen ? sheet.screen : sheet.host
    }
    RoomInfoSheetController {
        id: ownInfo
        roomId: sheet.host.roomId
        chatName: sheet.host.chatName
    }
    Connections {
        target: sheet.info
        ignoreUnknownSignals: true
        function onFeedback(text, durationMs) { SnackBar.show(sheet.screen ? sheet.screen : sheet.host, text, durationMs) }
        function onRoomLeft() { if (sheet.screen) sheet.screen.closeRoom() }
    }

    // The members are the list's lines, between the sheet's sections above
    // and below them, so only the lines in sight are made.
    contentItem: ListView {
        id: flick
        objectName: "roomInfoList"
        clip: true
        reuseItems: true
        // No current row: the view gives its current row the keyboard, taking it
        // from the fields above the rows as they change. The view sets row 0
        // current once rows come; setting -1 then keeps it so.
        onCurrentIndexChanged: if (currentIndex !== -1) currentIndex = -1
        bottomMargin: 24
        boundsBehavior: Flickable.StopAtBounds
        model: headerItem && headerItem.memberSection ? headerItem.memberSection.members.rows ?? null : null
        delegate: RoomMemberLine {
            width: ListView.view.width
            memberSection: flick.headerItem.memberSection
        }

        header: ColumnLayout {
            // The member section, while the sheet of a group is open.
            readonly property var memberSection: memberLoader.item
            width: flick.width
            height: implicitHeight
            spacing: 10

            Rectangle {
                objectName: "roomInfoHandle"
                Layout.alignment: Qt.AlignHCenter
                Layout.topMargin: 10
                width: 40
                height: 5
                radius: 3
                color: Theme.border
                DragHandler {
                    target: null
                    yAxis.enabled: true
                    xAxis.enabled: false
                    property real startFraction: 0.75
                    onActiveChanged: if (active) startFraction = sheet.fraction
                    onTranslationChanged: {
                        const next = startFraction - translation.y / Math.max(1, sheet.parent.height)
                        sheet.fraction = Math.max(0.4, Math.min(0.95, next))
                    }
                }
            }
            VeskaAvatar {
                objectName: "roomInfoAvatar"
                Layout.alignment: Qt.AlignHCenter
                size: 80
                avatarUrl: sheet.header.avatarUrl
                name: sheet.header.title
                showPresence: !sheet.info.isGroup && !sheet.info.isSelfChat && sheet.header.hasPresence
                presenceKind: sheet.header.presenceKind
            }
            Text {
                objectName: "roomInfoName"
                Layout.fillWidth: true
                Layout.leftMargin: 16
                Layout.rightMargin: 16
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                text: sheet.host.chatName
                textFormat: Text.PlainText
                color: Theme.textPrimary
                font.family: Theme.fontFamily
                font.pixelSize: 20
                font.bold: true
            }
            Text {
                objectName: "roomInfoSubtitle"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: sheet.info.subtitle
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: Theme.textSecondary
                font: Theme.bodyMedium
            }
            Flickable {
                Layout.fillWidth: true
                Layout.preferredHeight: actions.implicitHeight
                contentWidth: Math.max(width, actions.implicitWidth)
                flickableDirection: Flickable.HorizontalFlick
                clip: true
                Row {
                    id: actions
                    objectName: "roomInfoActions"
                    x: Math.max(0, (parent.width - implicitWidth) / 2)
                    spacing: 4
                    RoomInfoAction {
                        objectName: "infoActionAi"
                        icon: "auto_awesome"
                        label: "Veska AI"
                        onActivated: sheet.run(sheet.host.openAiTools)
                    }
                    RoomInfoAction {
                        objectName: "infoActionSearch"
                        icon: "search"
                        label: "Tìm kiếm"
                        onActivated: sheet.run(sheet.openSearch)
                    }
                    RoomInfoAction {
                        objectName: "infoActionNotifications"
                        visible: !sheet.info.isSelfChat
                        icon: sheet.info.notificationsOn ? "notifications_active" : "notifications_off"
                        label: sheet.info.notificationsOn ? "Thông báo" : "Đã tắt"
                        onActivated: sheet.run(() => sheet.info.toggleNotifications())
                    }
                    RoomInfoAction {
                        objectName: "infoActionAdd"
                        visible: sheet.info.isGroup
                        icon: "group_add"
                        label: "Thêm"
                        onActivated: sheet.run(sheet.addMember)
                    }
                    RoomInfoAction {
                        objectName: "infoActionWall"
                        visible: !sheet.info.isSelfChat
                        icon: sheet.info.isGroup ? "dynamic_feed" : "article"
                        label: sheet.info.isGroup ? "Tường nhóm" : "Nhật ký"
                        onActivated: sheet.run(sheet.host.openSocialWall)
                    }
                    RoomInfoAction {
                        objectName: "infoActionTasks"
                        icon: "task_alt"
                        label: "Nhiệm vụ"
                        onActivated: sheet.run(() => sheet.openArchive(4))
                    }
                    RoomInfoAction {
                        objectName: "infoActionPinned"
                        icon: "push_pin"
                        label: "Đã ghim"
                        onActivated: sheet.run(sheet.openPinned)
                    }
                    RoomInfoAction {
                        objectName: "infoActionHistory"
                        visible: !sheet.info.isGroup && !sheet.info.isSelfChat
                        icon: "history"
                        label: "Lịch sử"
                        onActivated: sheet.run(sheet.host.showCallHistory)
                    }
                    RoomInfoAction {
                        objectName: "infoActionSettings"
                        icon: "settings"
                        label: "Cài đặt"
                        onActivated: sheet.run(sheet.openSettings)
                    }
                }
            }
            Rectangle { Layout.fillWidth: true; height: 1; color: Theme.border }

            // The personal cloud room.
            ColumnLayout {
                objectName: "roomInfoSelfList"
                visible: sheet.info.isSelfChat
                Layout.fillWidth: true
                spacing: 0
                Rectangle {
                    Layout.fillWidth: true
                    Layout.margins: 12
                    implicitHeight: vaultCard.implicitHeight + 24
                    radius: 12
                    color: Theme.accentSurface
                    RowLayout {
                        id: vaultCard
                        anchors.fill: parent
                        anchors.margins: 12
                        spacing: 12
                        VeskaIcon { width: 26; height: 26; name: "lock"; color: Theme.primary }
                        ColumnLayout {
                            Layout.fillWidth: true
                            Text {
                                text: "Kho lưu trữ cá nhân an toàn"
                                color: Theme.textPrimary
                                font.bold: true
                                font.pixelSize: 14
                            }
                            Text {
                                Layout.fillWidth: true
                                wrapMode: Text.WordWrap
                                text: "Tất cả tin nhắn, hình ảnh và tài liệu lưu tại đây chỉ có mình bạn xem được."
                                color: Theme.textSecondary
                                font: Theme.bodySmall
                            }
                        }
                    }
                }
                RoomInfoRow {
                    Layout.fillWidth: true
                    icon: "image"
                    title: "Ảnh & Video đã lưu"
                    onActivated: sheet.run(() => sheet.selectVault(1))
                }
                RoomInfoRow {
                    Layout.fillWidth: true
                    icon: "text_snippet"
                    title: "Tệp & Tài liệu đã lưu"
                    onActivated: sheet.run(() => sheet.selectVault(2))
                }
                RoomInfoRow {
                    Layout.fillWidth: true
                    icon: "link"
                    title: "Liên kết đã lưu"
                    onActivated: sheet.run(() => sheet.selectVault(3))
                }
            }

            // A group.
            ColumnLayout {
                objectName: "roomInfoGroupList"
                visible: sheet.info.isGroup
                Layout.fillWidth: true
                spacing: 0
                RoomInfoRow {
                    Layout.fillWidth: true
                    icon: "dynamic_feed"
                    title: "Nhật ký & Tường nhóm"
                    subtitle: "Xem bài đăng, hình ảnh và hoạt động chung của " + sheet.host.chatName
                    onActivated: sheet.run(sheet.host.openSocialWall)
                }
                RoomInfoRow {
                    objectName: "groupThreadsRow"
                    Layout.fillWidth: true
                    icon: "forum"
                    title: "Luồng trò chuyện (Threads)"
                    subtitle: "Xem tất cả các chủ đề thảo luận trong phòng"
                    pill: sheet.info.unreadThreadCount > 0 ? sheet.info.unreadThreadCount + " mới" : ""
                    onActivated: sheet.run(() => sheet.openThreads(sheet.info.unreadThreadCount >= 1))
                }
                RoomInfoRow {
                    Layout.fillWidth: true
                    icon: "image"
                    title: "Ảnh & Video trong nhóm"
                    onActivated: sheet.run(() => sheet.openArchive(0))
                }
                RoomInfoRow {
                    Layout.fillWidth: true
                    icon: "text_snippet"
                    title: "Tệp & Tài liệu đính kèm"
                    onActivated: sheet.run(() => sheet.openArchive(1))
                }
                RoomInfoRow {
                    Layout.fillWidth: true
                    icon: "link"
                    title: "Liên kết đã chia sẻ"
                    onActivated: sheet.run(() => sheet.openArchive(2))
                }
                RowLayout {
                    Layout.fillWidth: true
                    Layout.leftMargin: 16
                    Layout.rightMargin: 12
                    Layout.topMargin: 8
                    Text {
                        objectName: "roomInfoMemberLabel"
                        Layout.fillWidth: true
                        text: sheet.info.memberLabel
                        textFormat: Text.PlainText
                        color: Theme.textPrimary
                        font.bold: true
                        font.pixelSize: 14
                    }
                    Button {
                        objectName: "roomInfoMemberAdd"
                        text: "Thêm"
                        flat: true
                        onClicked: sheet.run(sheet.addMember)
                    }
                }
                Loader {
                    id: memberLoader
                    objectName: "memberSectionLoader"
                    Layout.fillWidth: true
                    active: sheet.opened && sheet.info.isGroup
                    sourceComponent: RoomMemberSection {
                        roomId: sheet.host.roomId
                        onProfileRequested: userId => sheet.host.profiles.open({userId: userId, roomId: sheet.host.roomId})
                        onRoomOpenRequested: location => {
                            sheet.close()
                            AppRouter.push(location)
                        }
                    }
                }
            }
        }

        footer: ColumnLayout {
            width: flick.width
            height: implicitHeight
            spacing: 0

            // A direct conversation.
            ColumnLayout {
                objectName: "roomInfoDirectList"
                visible: !sheet.info.isGroup && !sheet.info.isSelfChat
                Layout.fillWidth: true
                Layout.topMargin: 10
                spacing: 0
                RoomInfoRow {
                    Layout.fillWidth: true
                    icon: "article"
                    title: "Trang Nhật ký của " + sheet.host.chatName
                    subtitle: "Xem tường cá nhân, bài viết và khoảnh khắc đã chia sẻ"
                    onActivated: sheet.run(sheet.host.openSocialWall)
                }
                RoomInfoRow {
                    objectName: "directThreadsRow"
                    Layout.fillWidth: true
                    icon: "forum"
                    title: "Luồng trò chuyện (Threads)"
                    subtitle: "Xem tất cả các chủ đề thảo luận trong cuộc trò chuyện"
                    pill: sheet.info.unreadThreadCount > 0 ? sheet.info.unreadThreadCount + " mới" : ""
                    onActivated: sheet.run(() => sheet.openThreads(false))
                }
                RoomInfoRow {
                    Layout.fillWidth: true
                    icon: "image"
                    title: "Ảnh & Video"
                    subtitle: "Xem toàn bộ hình ảnh và video đã gửi"
                    onActivated: sheet.run(() => sheet.openArchive(0))
                }
                RoomInfoRow {
                    Layout.fillWidth: true
                    icon: "text_snippet"
                    title: "Tệp đính kèm"
                    subtitle: "Xem danh sách tài liệu và tập tin"
                    onActivated: sheet.run(() => sheet.openArchive(1))
                }
                RoomInfoRow {
                    Layout.fillWidth: true
                    icon: "link"
                    title: "Liên kết"
                    subtitle: "Xem các đường link đã chia sẻ"
                    onActivated: sheet.run(() => sheet.openArchive(2))
                }
                RoomInfoRow {
                    Layout.fillWidth: true
                    icon: "auto_awesome"
                    title: "Trợ lý Veska AI"
                    subtitle: "Hỏi đáp, tóm tắt và hỗ trợ công việc thông minh"
                    onActivated: sheet.run(sheet.host.openAiTools)
                }
                RoomInfoRow {
                    Layout.fillWidth: true
                    icon: "task_alt"
                    title: "Nhiệm vụ & Lịch của phòng"
                    subtitle: "Xem danh sách công việc và lịch hẹn đã lên"
                    onActivated: sheet.run(() => sheet.openArchive(4))
                }
                RoomInfoRow {
                    Layout.fillWidth: true
                    icon: "history"
                    title: "Lịch sử cuộc gọi"
                    subtitle: "Xem nhật ký các cuộc gọi thoại và video"
                    onActivated: sheet.run(sheet.host.showCallHistory)
                }
            }

            // Every room but the personal cloud.
            ColumnLayout {
                visible: !sheet.info.isSelfChat
                Layout.fillWidth: true
                Layout.topMargin: 10
                spacing: 0
                Rectangle { Layout.fillWidth: true; height: 1; color: Theme.border }
                RoomInfoRow {
                    objectName: "roomInfoMarkRead"
                    Layout.fillWidth: true
                    icon: "mark_email_read"
                    title: "Đánh dấu đã đọc"
                    subtitle: "Xóa toàn bộ trạng thái chưa đọc của phòng và các luồng thảo luận"
                    onActivated: sheet.run(() => sheet.info.markRead())
                }
                RoomInfoRow {
                    objectName: "roomInfoLeave"
                    Layout.fillWidth: true
                    icon: sheet.info.isGroup ? "logout" : "delete"
                    danger: true
                    title: sheet.info.isGroup ? "Rời khỏi nhóm" : "Xóa cuộc trò chuyện"
                    onActivated: sheet.run(() => leaveDialog.ask(sheet.info.isGroup))
                }
            }
        }
    }

    RoomConfirmDialog {
        id: leaveDialog
        objectName: "leaveRoomDialog"
        property bool group: false
        property int sessionAtOpen: 0
        function ask(isGroup) {
            group = isGroup
            sessionAtOpen = sheet.info.sessionGeneration()
            open()
        }
        icon: group ? "logout" : "delete"
        title: group ? "Rời khỏi nhóm?" : "Xóa cuộc trò chuyện?"
        text: group ? "Bạn có chắc muốn rời khỏi nhóm này không? Bạn sẽ không còn nhận được tin nhắn từ nhóm nữa."
                    : "Bạn có chắc chắn muốn xóa cuộc trò chuyện này không? Cuộc trò chuyện sẽ được xóa khỏi danh sách."
        confirmText: group ? "Rời nhóm" : "Xóa"
        onConfirmed: sheet.info.leave(group, sessionAtOpen)
    }
}
