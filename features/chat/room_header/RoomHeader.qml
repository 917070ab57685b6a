import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Chat

// The band at the top of the room screen: back, the conversation with its
// status, and the buttons out of the timeline, which lead where the screen
// controller's routes say. Embedded in the desktop frame it carries the pane
// buttons; alone it has the menu instead.
Rectangle {
    id: root
    objectName: "chatHeader"

    // The room screen (ChatDetailScreen) it belongs to.
    property Item screen
    readonly property string roomId: screen ? screen.roomId : ""
    readonly property bool embedded: screen ? screen.isEmbedded : false
    readonly property string chatName: screen && screen.controller ? screen.controller.chatName : ""
    // The screen's RoomRoutes: the frame's panes, the room archive, the thread list.
    readonly property RoomRoutes routes: screen && screen.controller ? screen.controller.routes : noRoutes
    // RoomHeaderController and RoomCallsController, or a test's stand-ins.
    property var header: ownHeader
    property var calls: ownCalls
    readonly property var unavailableDialog: unavailable
    readonly property var profiles: profileOpener

    function notify(text) { SnackBar.show(root.screen ? root.screen : root, text, 4000) }
    function openProfile() {
        profileOpener.open({userId: header.calleeUserId, displayName: chatName, avatarUrl: header.avatarUrl,
                            roomId: roomId})
    }
    function openConversation() {
        if (header.isGroup) {
            if (!routes.openPane("roomInfo"))
                infoSheet.get().openSheet()
        } else if (header.calleeUserId !== "") {
            openProfile()
        }
    }
    function openSocialWall() {
        if (header.isGroup) {
            AppRouter.pushNamed("group-wall", {roomId: roomId},
                                {name: chatName, avatar: header.avatarUrl, fromChat: "1"})
            return
        }
        const userId = header.isSelfChat ? header.ownUserId : header.calleeUserId
        if (userId !== "")
            AppRouter.push("/user/" + encodeURIComponent(userId))
    }
    function openTasks() { routes.openArchive(4) }
    function showCallHistory() { historySheet.get().open() }
    function pressCall(video) { header.pressCall(video) }
    // A call card's call back: confirmed first, then the call of that kind.
    function askCallBack(video) {
        const dialog = callAgain.get()
        dialog.video = video
        dialog.roomAtAsk = root.roomId
        dialog.open()
    }
    function openAiTools() { if (screen) screen.openAiTools() }

    implicitHeight: 60
    color: Theme.appBarBackground

    // Without a screen nothing is framed and nothing answers the routes.
    RoomRoutes {
        id: noRoutes
    }
    Connections {
        target: root.routes
        function onCallBackRequested(video) { root.askCallBack(video) }
    }
    RoomHeaderController {
        id: ownHeader
        roomId: root.roomId
    }
    RoomCallsController {
        id: ownCalls
        roomId: root.roomId
        chatName: root.chatName
    }
    Connections {
        target: root.header
        ignoreUnknownSignals: true
        function onFeedback(text) { root.notify(text) }
        function onGroupCallRequested(video) { groupCall.get().ask(video) }
        // The call page covers the whole window, above the frame.
        function onDirectCallRequested(calleeUserId, video) {
            RootNavigator.push(root, AppRouter.builtScreenUrl("OutgoingCallScreen"),
                               {roomId: root.roomId, calleeUserId: calleeUserId, calleeName: root.chatName,
                                calleeAvatarUrl: root.header.avatarUrl, isVideo: video})
        }
    }

    // Drawn on the app bar, which the light theme fills with the accent.
    readonly property color faintText: Qt.alpha(Theme.appBarForeground, 0.75)
    readonly property string callTip: header.isPeerUnavailable ? "Không hoạt động" : ""
    // Beside an open side pane the embedded row of buttons is packed tighter,
    // so that the title keeps room for a name.
    readonly property bool crowded: embedded && width < 700

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: root.embedded ? 12 : 4
        anchors.rightMargin: 8
        spacing: root.crowded ? 0 : 6

        RoomHeaderButton {
            objectName: "headerBack"
            compact: root.crowded
            visible: !root.embedded
            iconName: "arrow_back"
            tip: "Quay lại"
            // A room opened as the only page, as a window narrowed under an open room leaves it, goes back to the list.
            onActivated: AppRouter.canPop() ? AppRouter.pop() : AppRouter.go("/chat")
        }
        VeskaAvatar {
            objectName: "headerAvatar"
            size: 38
            avatarUrl: root.header.avatarUrl
            name: root.header.title
            showPresence: !root.header.isGroup && !root.header.isPeerUnavailable && root.header.hasPresence
            presenceKind: root.header.presenceKind
            availability: root.header.availability
            TapHandler { onTapped: root.openConversation() }
        }
        ColumnLayout {
            objectName: "headerTitleColumn"
            Layout.fillWidth: true
            // The row's room alone decides its width, never what its texts would take.
            Layout.preferredWidth: 0
            // Left without room, the texts never reach under the buttons.
            clip: true
            spacing: 1
            // A plain row: the title takes its own width, cut beside the lock and the pill.
            Row {
                id: titleRow
                Layout.fillWidth: true
                spacing: 4
                Text {
                    objectName: "chatHeaderTitle"
                    anchors.verticalCenter: parent.verticalCenter
                    // At least 1: a text of width 0 is drawn whole, not elided.
                    width: Math.max(1, Math.min(implicitWidth, titleRow.width - (lock.visible ? lock.width + 4 : 0)
                                                - (availabilityPill.visible ? availabilityPill.width + 4 : 0)))
                    text: root.chatName !== "" ? root.chatName : root.header.title
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    color: Theme.appBarForeground
                    font.family: Theme.fontFamily
                    font.pixelSize: 16
                    font.bold: true
                }
                VeskaIcon {
                    id: lock
                    objectName: "headerLock"
                    anchors.verticalCenter: parent.verticalCenter
                    visible: root.header.isEncrypted
                    width: 14
                    height: 14
                    name: "lock"
                    color: Theme.isDark ? "#4ADE80" : "#16A34A"
                }
                PeerAvailabilityBadge {
                    id: availabilityPill
                    objectName: "headerAvailability"
                    anchors.verticalCenter: parent.verticalCenter
                    width: implicitWidth
                    height: implicitHeight
                    visible: root.header.isPeerUnavailable
                    status: root.header.availability === Availability.Active ? Availability.Unavailable
                                                                              : root.header.availability
                }
            }
            Text {
                textFormat: Text.PlainText
                objectName: "headerStatus"
                Layout.fillWidth: true
                elide: Text.ElideRight
                maximumLineCount: 1
                font.family: Theme.fontFamily
                font.pixelSize: 12
                readonly property bool peerDown: !root.header.isGroup && root.header.isPeerUnavailable
                readonly property bool peerOnline: !root.header.isGroup && root.header.isOnline
                text: root.header.isGroup ? root.header.memberSubtitle
                                          : (peerDown ? "Không hoạt động" : root.header.presenceLabel)
                color: peerDown ? (Theme.isDark ? "#FCA5A5" : "#DC2626")
                                : (peerOnline ? (Theme.isDark ? "#4ADE80" : "#16A34A") : root.faintText)
                font.weight: peerDown || peerOnline ? Font.DemiBold : Font.Normal
            }
            TapHandler { onTapped: root.openConversation() }
        }

        RoomHeaderButton {
            objectName: "headerAi"
            compact: root.crowded
            visible: root.embedded
            iconName: "auto_awesome"
            tint: "#F59E0B"
            tip: "Trợ lý Veska AI"
            onActivated: root.openAiTools()
        }
        RoomHeaderButton {
            objectName: "headerSocialWall"
            compact: root.crowded
            visible: root.embedded && !root.header.isSelfChat
            iconName: root.header.isGroup ? "dynamic_feed" : "article"
            tip: root.header.isGroup ? "Nhật ký & Tường nhóm" : "Xem Trang Nhật ký cá nhân"
            onActivated: root.openSocialWall()
        }
        RoomHeaderButton {
            objectName: "headerCallHistory"
            compact: root.crowded
            visible: root.embedded && !root.header.isGroup
            iconName: "history"
            tip: "Lịch sử cuộc gọi"
            onActivated: root.showCallHistory()
        }
        RoomHeaderButton {
            objectName: "headerVoiceCall"
            compact: root.crowded
            iconName: "phone"
            faint: root.header.isPeerUnavailable
            tip: root.callTip !== "" ? root.callTip : "Gọi thoại"
            onActivated: root.pressCall(false)
        }
        RoomHeaderButton {
            objectName: "headerVideoCall"
            compact: root.crowded
            iconName: "videocam"
            faint: root.header.isPeerUnavailable
            tip: root.callTip !== "" ? root.callTip : "Gọi video"
            onActivated: root.pressCall(true)
        }
        RoomHeaderButton {
            objectName: "headerTasks"
            compact: root.crowded
            visible: root.embedded
            iconName: "task_alt"
            tip: "Nhiệm vụ & Lịch của phòng"
            onActivated: root.openTasks()
        }
        RoomHeaderButton {
            objectName: "headerPinned"
            compact: root.crowded
            visible: root.embedded
            enabled: root.routes.framed
            iconName: "push_pin"
            tip: "Tin nhắn đã ghim"
            onActivated: root.routes.openPane("pinned")
        }
        RoomHeaderButton {
            objectName: "headerThreads"
            compact: root.crowded
            visible: root.embedded
            enabled: root.routes.framed
            iconName: "forum"
            badge: root.header.unreadThreadCount
            tip: root.header.unreadThreadCount > 0 ? "Luồng trò chuyện (" + root.header.unreadThreadCount + " mới)"
                                                   : "Luồng trò chuyện (Threads)"
            onActivated: root.routes.openPane("threads")
        }
        RoomHeaderButton {
            objectName: "headerSearch"
            compact: root.crowded
            visible: root.embedded
            enabled: root.routes.framed
            iconName: "search"
            tip: "Tìm kiếm trong phòng"
            onActivated: root.routes.openPane("search")
        }
        RoomHeaderButton {
            objectName: "headerRoomInfo"
            compact: root.crowded
            visible: root.embedded
            enabled: root.routes.framed
            iconName: "info_outline"
            tip: "Thông tin phòng & Thành viên"
            onActivated: root.routes.openPane("roomInfo")
        }
        RoomHeaderButton {
            objectName: "headerMenu"
            compact: root.crowded
            visible: !root.embedded
            iconName: "menu"
            badge: root.header.unreadThreadCount
            tip: "Tùy chọn & Thông tin phòng"
            onActivated: infoSheet.get().openSheet()
        }
    }

    // Opened only where no frame shows the room's pane.
    OnDemand {
        id: infoSheet
        objectName: "roomInfoSheetSlot"
        sourceComponent: RoomInfoSheet {
            objectName: "roomInfoSheet"
            host: root
        }
    }
    OnDemand {
        id: groupCall
        sourceComponent: GroupCallDialog {
            objectName: "groupCallDialog"
            calls: root.calls
            onNotice: text => root.notify(text)
        }
    }
    OnDemand {
        id: historySheet
        sourceComponent: RoomCallHistorySheet {
            objectName: "callHistorySheet"
            calls: root.calls
            canCallBack: !root.header.isGroup
            onCallAgainRequested: rowId => {
                const kind = root.calls.callAgainKind(rowId, root.header.isGroup)
                if (kind >= 0)
                    root.askCallBack(kind === 1)
            }
        }
    }
    OnDemand {
        id: callAgain
        sourceComponent: RoomConfirmDialog {
            id: dialog
            objectName: "callAgainDialog"
            property bool video: false
            property string roomAtAsk
            title: video ? "Gọi lại bằng video?" : "Gọi lại bằng thoại?"
            text: "Gọi cho " + root.chatName + "?"
            confirmText: "Gọi lại"
            destructive: false
            onConfirmed: if (dialog.roomAtAsk === root.roomId) root.pressCall(dialog.video)
        }
    }
    ScreenUnavailableDialog {
        id: unavailable
    }
    UserProfileOpener {
        id: profileOpener
        context: root.screen ? root.screen : root
    }
}
