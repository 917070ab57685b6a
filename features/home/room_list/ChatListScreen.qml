import QtQuick
import QtQuick.Controls
import Tessaly.App
import Tessaly.Ai
import Tessaly.Widgets
import Tessaly.Home

// The narrow layout's conversation list: a compact header, the active order,
// the body by the session's state, and the bottom navigation.
Rectangle {
    id: screen

    // The message search results, given query and limit; shown from two characters on.
    property Component messageSearchResults: null
    // The bottom navigation, with the chats tab current.
    property Component bottomNavigation: null
    readonly property alias model: rooms
    readonly property alias session: session
    readonly property bool searching: rooms.searchWords.length >= 2
    property bool searchExpanded: false

    signal accountSwitcherRequested()
    signal roomOpened(string roomId)
    // A room known only from sliding sync: it opens in pending mode.
    signal pendingRoomOpened(string roomId)
    signal roomOptionsRequested(string roomId, real x, real y)

    // A message search hit: opens the room, then asks it to scroll to the event.
    function openSearchHit(roomId, eventId, threadRootId) {
        screen.roomOpened(roomId)
        rooms.requestJumpToEvent(roomId, eventId, threadRootId)
    }

    color: Theme.background

    RoomListModel {
        id: rooms
        mobile: true
        languageCode: L10n.languageCode
        onRoomActivated: roomId => screen.roomOpened(roomId)
        onSnackBarRequested: (text, durationMs) => SnackBar.show(screen, text, durationMs)
    }
    ChatListScreenController {
        id: session
        view: screen
    }
    Component.onCompleted: Qt.callLater(session.start)

    ChatRoomSortMenu { id: sortMenu }

    Rectangle {
        id: header
        objectName: "chatListHeader"
        width: parent.width
        height: 64
        color: Theme.appBarBackground

        Row {
            objectName: "chat_compact_default_header"
            anchors.fill: parent
            anchors.leftMargin: 12
            anchors.rightMargin: 4
            spacing: 4
            opacity: screen.searchExpanded ? 0 : 1
            visible: opacity > 0
            Behavior on opacity { NumberAnimation { duration: 180 } }

            Item {
                objectName: "chat_compact_account_button"
                anchors.verticalCenter: parent.verticalCenter
                width: 38
                height: 38
                Accessible.name: "Chuyển tài khoản"
                Accessible.role: Accessible.Button
                VeskaAvatar {
                    size: 38
                    avatarUrl: session.accountAvatarUrl
                    name: session.accountName
                }
                Rectangle {
                    objectName: "accountStatusDot"
                    width: 10
                    height: 10
                    radius: 5
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    color: session.sessionStarting ? "#F59E0B" : "#22C55E"
                    border.width: 1.5
                    border.color: Theme.appBarBackground
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: screen.accountSwitcherRequested()
                    onPressAndHold: AppRouter.push("/profile")
                }
            }
            TextField {
                id: searchField
                objectName: "chat_compact_search_field"
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - 38 - actions.width - 16
                placeholderText: "Tìm kiếm"
                color: Theme.textPrimary
                placeholderTextColor: Theme.textTertiary
                background: Rectangle {
                    radius: 10
                    color: Qt.rgba(Theme.textPrimary.r, Theme.textPrimary.g, Theme.textPrimary.b, 0.06)
                    border.width: searchField.activeFocus ? 1.5 : 0
                    border.color: Theme.primary
                }
                inputMethodHints: Qt.ImhNoPredictiveText
                rightPadding: rooms.searchWords.length > 0 ? 30 : 8
                onTextChanged: rooms.searchText = text
                onActiveFocusChanged: if (activeFocus && !screen.searchExpanded) screen.searchExpanded = true
                ToolButton {
                    objectName: "chat_compact_search_clear"
                    visible: rooms.searchWords.length > 0
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    icon.source: "qrc:/qt/qml/Tessaly/Widgets/icons/close.svg"
                    ToolTip.visible: hovered
                    ToolTip.text: "Xóa từ khóa"
                    onClicked: searchField.text = ""
                }
            }
            Row {
                id: actions
                anchors.verticalCenter: parent.verticalCenter
                RoomListIconButton {
                    objectName: "chat_compact_ai_button"
                    icon: "auto_awesome"
                    tooltip: "Trợ lý AI"
                    onClicked: AppRouter.push("/ai")
                }
                RoomListIconButton {
                    objectName: "chat_compact_qr_button"
                    icon: "qr_code_scanner"
                    tooltip: "Mã QR"
                    onClicked: AppRouter.push("/profile/qr-code")
                }
                RoomListIconButton {
                    objectName: "chat_compact_tasks_button"
                    visible: screen.width >= 420
                    icon: "task_alt"
                    tooltip: "Lịch & Nhiệm vụ"
                    onClicked: AppRouter.push("/tasks")
                }
                RoomListIconButton {
                    objectName: "chat_compact_add_button"
                    icon: "add"
                    tooltip: "Cuộc trò chuyện mới"
                    onClicked: createSheet.open()
                }
                QuickRoomFilterMenu {
                    currentFilter: rooms.currentFilter
                    unreadCount: rooms.unreadCount
                    inviteCount: rooms.inviteCount
                    onFilterSelected: filter => rooms.currentFilter = filter
                    onMarkAllReadRequested: rooms.markAllAsRead()
                    onOpenSortRequested: sortMenu.showBottomSheet()
                }
            }
        }

        Row {
            objectName: "chat_compact_expanded_search"
            anchors.fill: parent
            anchors.leftMargin: 12
            anchors.rightMargin: 4
            spacing: 4
            opacity: screen.searchExpanded ? 1 : 0
            visible: opacity > 0
            Behavior on opacity { NumberAnimation { duration: 180 } }
            TextField {
                id: expandedField
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - closeSearch.width - 8
                placeholderText: "Tìm kiếm"
                text: searchField.text
                onTextEdited: searchField.text = text
            }
            ToolButton {
                id: closeSearch
                objectName: "chat_compact_search_close_button"
                anchors.verticalCenter: parent.verticalCenter
                icon.source: "qrc:/qt/qml/Tessaly/Widgets/icons/close.svg"
                ToolTip.visible: hovered
                ToolTip.text: "Đóng tìm kiếm"
                onClicked: {
                    searchField.text = ""
                    searchField.focus = false
                    expandedField.focus = false
                    screen.searchExpanded = false
                    screen.forceActiveFocus()
                }
            }
        }
    }

    Connections {
        target: screen
        function onSearchExpandedChanged() {
            if (screen.searchExpanded)
                expandedField.forceActiveFocus()
        }
    }

    ActiveChatSortBanner {
        id: banner
        anchors.top: header.bottom
        width: parent.width
        menu: sortMenu
    }

    BirthdayTodayBanner {
        id: birthdayBanner
        anchors.top: banner.bottom
        width: parent.width
        height: implicitHeight
    }

    Item {
        id: body
        anchors.top: birthdayBanner.bottom
        anchors.bottom: bottomNav.top
        width: parent.width

        Column {
            objectName: "loginPrompt"
            visible: session.body === "login"
            anchors.centerIn: parent
            spacing: 12
            VeskaIcon {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 48
                height: 48
                name: "lock_outline"
                color: Theme.textTertiary
            }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: "Vui lòng đăng nhập để xem tin nhắn"
                color: Theme.textSecondary
            }
            Button {
                anchors.horizontalCenter: parent.horizontalCenter
                text: "Đăng nhập Matrix"
                onClicked: AppRouter.go("/matrix-login")
            }
        }

        Column {
            objectName: "sessionError"
            visible: session.body === "error"
            anchors.centerIn: parent
            width: parent.width - 48
            spacing: 10
            VeskaIcon {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 48
                height: 48
                name: "cloud_off"
                color: "#EF4444"
            }
            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: "Lỗi kết nối máy chủ Matrix"
                font.bold: true
                color: Theme.textPrimary
            }
            Text {
                objectName: "sessionErrorDetail"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: session.errorDetail
                textFormat: Text.PlainText
                color: Theme.textSecondary
            }
            Button {
                objectName: "sessionRetryButton"
                anchors.horizontalCenter: parent.horizontalCenter
                text: "Thử lại"
                onClicked: session.retry()
            }
            Button {
                objectName: "sessionErrorSignIn"
                visible: session.errorOffersSignIn
                anchors.horizontalCenter: parent.horizontalCenter
                text: "Đăng nhập Matrix"
                onClicked: AppRouter.go("/matrix-login")
            }
        }

        Column {
            objectName: "sessionConnecting"
            visible: session.body === "connecting"
            anchors.centerIn: parent
            spacing: 12
            BusyIndicator {
                anchors.horizontalCenter: parent.horizontalCenter
                running: parent.visible
            }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: "Đang kết nối..."
                color: Theme.textSecondary
            }
        }

        Column {
            visible: session.body === "list"
            anchors.fill: parent

            Text {
                visible: screen.searching
                height: visible ? 24 : 0
                leftPadding: 16
                text: "Phòng"
                font.bold: true
                font.pixelSize: 12
                color: Theme.textSecondary
            }

            Item {
                width: parent.width
                height: screen.searching ? (body.height - 24) / 2 : body.height

                BusyIndicator {
                    objectName: "chatListLoading"
                    anchors.centerIn: parent
                    width: 28
                    height: 28
                    visible: rooms.loading
                    running: visible
                }

                Flickable {
                    objectName: "chatListEmpty"
                    visible: !rooms.hasRooms && !rooms.loading
                    anchors.fill: parent
                    contentHeight: emptyColumn.implicitHeight + 88
                    boundsBehavior: Flickable.DragOverBounds
                    Column {
                        id: emptyColumn
                        y: 8
                        width: parent.width
                        spacing: 10
                        topPadding: 60
                        VeskaIcon {
                            anchors.horizontalCenter: parent.horizontalCenter
                            width: 56
                            height: 56
                            name: "chat_bubble"
                            color: Theme.textTertiary
                        }
                        Text {
                            anchors.horizontalCenter: parent.horizontalCenter
                            text: rooms.texts.emptyTitle || ""
                            textFormat: Text.PlainText
                            font.bold: true
                            color: Theme.textPrimary
                        }
                        Text {
                            width: parent.width - 48
                            anchors.horizontalCenter: parent.horizontalCenter
                            horizontalAlignment: Text.AlignHCenter
                            wrapMode: Text.Wrap
                            text: "Bắt đầu trò chuyện với bạn bè hoặc tạo nhóm mới"
                            color: Theme.textSecondary
                        }
                        Button {
                            anchors.horizontalCenter: parent.horizontalCenter
                            text: "+ " + (rooms.texts.newMessage || "")
                            onClicked: createSheet.open()
                        }
                    }
                }

                Flickable {
                    objectName: "chat_list_filtered_empty"
                    visible: rooms.hasRooms && list.count === 0
                    anchors.fill: parent
                    contentHeight: filteredColumn.implicitHeight + 88
                    boundsBehavior: Flickable.DragOverBounds
                    Column {
                        id: filteredColumn
                        y: 8
                        width: parent.width
                        spacing: 12
                        topPadding: 60
                        Text {
                            objectName: "filteredEmptyText"
                            anchors.horizontalCenter: parent.horizontalCenter
                            text: rooms.emptyText
                            textFormat: Text.PlainText
                            color: Theme.textSecondary
                        }
                        Button {
                            objectName: "chat_list_show_all_button"
                            visible: rooms.currentFilter !== "all"
                            anchors.horizontalCenter: parent.horizontalCenter
                            text: "Xem tất cả cuộc trò chuyện"
                            onClicked: rooms.currentFilter = "all"
                        }
                    }
                }

                ListView {
                    id: list
                    objectName: "chatList"
                    anchors.fill: parent
                    visible: count > 0
                    model: rooms
                    clip: true
                    topMargin: 8
                    bottomMargin: 80
                    cacheBuffer: 400
                    boundsBehavior: Flickable.DragOverBounds
                    onContentYChanged: {
                        const extent = contentHeight - height
                        if (extent > 0 && contentY + topMargin >= 0.8 * extent)
                            rooms.loadNextPage()
                    }
                    delegate: Item {
                        id: slot
                        required property var model
                        required property string kind
                        width: ListView.view.width
                        height: content.item ? content.item.implicitHeight : 0
                        Loader {
                            id: content
                            width: parent.width
                            sourceComponent: slot.kind === "header" ? inviteHeader
                                           : slot.kind === "placeholder" ? placeholder : roomRow
                        }
                        Component {
                            id: inviteHeader
                            Item {
                                implicitHeight: 40
                                height: 40
                                Rectangle {
                                    objectName: "invite-header"
                                    x: 16
                                    anchors.verticalCenter: parent.verticalCenter
                                    width: inviteHeaderRow.implicitWidth + 20
                                    height: 28
                                    radius: 14
                                    color: Theme.isDark ? Qt.rgba(0xF5 / 255, 0x9E / 255, 0x0B / 255, 0.15) : "#FEF3C7"
                                    border.width: 1
                                    border.color: Qt.rgba(0xF5 / 255, 0x9E / 255, 0x0B / 255, 0.35)
                                    Row {
                                        id: inviteHeaderRow
                                        anchors.centerIn: parent
                                        spacing: 6
                                        VeskaIcon {
                                            anchors.verticalCenter: parent.verticalCenter
                                            width: 14
                                            height: 14
                                            name: "email_outline"
                                            color: "#D97706"
                                        }
                                        Text {
                                            objectName: "inviteHeaderText"
                                            anchors.verticalCenter: parent.verticalCenter
                                            text: slot.model.headerText
                                            textFormat: Text.PlainText
                                            color: "#D97706"
                                            font.bold: true
                                            font.pixelSize: 12
                                        }
                                    }
                                }
                            }
                        }
                        Component {
                            id: roomRow
                            RoomRow {
                                entry: slot.model
                                texts: rooms.texts
                                onClicked: roomId => rooms.activate(roomId)
                                onOptionsRequested: (roomId, x, y) => screen.roomOptionsRequested(roomId, x, y)
                            }
                        }
                        Component {
                            id: placeholder
                            RoomPlaceholderRow {
                                entry: slot.model
                                onClicked: roomId => screen.pendingRoomOpened(roomId)
                            }
                        }
                    }
                }
            }

            Loader {
                objectName: "messageSearchResultsLoader"
                width: parent.width
                height: screen.searching ? (body.height - 24) / 2 : 0
                active: screen.searching && screen.messageSearchResults !== null
                sourceComponent: screen.messageSearchResults
                onLoaded: {
                    if ("query" in item)
                        item.query = Qt.binding(() => rooms.searchWords)
                    if ("limit" in item)
                        item.limit = 20
                }
            }
        }
    }

    Loader {
        id: bottomNav
        anchors.bottom: parent.bottom
        width: parent.width
        height: item ? item.implicitHeight : 0
        sourceComponent: screen.bottomNavigation
    }

    Popup {
        id: createSheet
        objectName: "createOptionsSheet"
        parent: Overlay.overlay
        modal: true
        dim: true
        width: parent ? parent.width : 0
        x: 0
        y: parent ? parent.height - height : 0
        padding: 12
        background: Rectangle {
            radius: 20
            color: Theme.surface
        }
        contentItem: Column {
            spacing: 4
            Repeater {
                model: rooms.createOptions
                delegate: ItemDelegate {
                    id: option
                    required property var modelData
                    objectName: "createOption:" + modelData.route
                    width: createSheet.availableWidth
                    height: 64
                    contentItem: Row {
                        spacing: 14
                        Rectangle {
                            width: 48
                            height: 48
                            radius: 24
                            color: Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, 0.12)
                            VeskaIcon {
                                anchors.centerIn: parent
                                width: 24
                                height: 24
                                name: option.modelData.icon
                                color: Theme.primary
                            }
                        }
                        Column {
                            anchors.verticalCenter: parent.verticalCenter
                            Text {
                                text: option.modelData.title
                                textFormat: Text.PlainText
                                font.bold: true
                                color: Theme.textPrimary
                            }
                            Text {
                                text: option.modelData.subtitle
                                textFormat: Text.PlainText
                                font.pixelSize: 12
                                color: Theme.textSecondary
                            }
                        }
                    }
                    onClicked: {
                        createSheet.close()
                        AppRouter.push(modelData.route)
                    }
                }
            }
        }
    }
}
