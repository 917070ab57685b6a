import QtQuick
import QtQuick.Controls
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Home

// The room list column of the desktop frame: search, header with the list
// actions, quick filters, the active order, and the rooms in their sections;
// from two search characters on, message search results below the rooms.
Rectangle {
    id: pane

    property string selectedRoomId
    property string section: "allChats"
    property string selectedSpaceId
    // The message search results, given query (the search words) and limit.
    property Component messageSearchResults: null
    readonly property alias model: rooms
    readonly property bool searching: rooms.searchWords.length >= 2

    // A click on a row, invitations too.
    signal roomSelected(string roomId)
    signal newDirectChatRequested()
    signal threadHitOpened(string roomId, string threadRootId, string eventId, string searchWords)
    // A right click or long press on a row, at the pointer's global position.
    signal roomOptionsRequested(string roomId, real x, real y)
    // Once, when the list first has rows to draw; the start-up probe then
    // waits for the frame that draws them.
    signal firstRowsShown(Item list)
    // Set once the list first shows its rows, its empty state or an error.
    property bool firstStateShown: false
    readonly property bool showsState: !rooms.loading || rooms.errorText !== ""
    onShowsStateChanged: if (showsState) firstStateShown = true
    onFirstStateShownChanged: {
        if (firstStateShown && pane.Window.window && pane.Window.window.visible)
            firstDraw.enabled = true
        else if (firstStateShown)
            rooms.firstStateDrawn()
    }
    // What the sign-in held back goes on once the frame that draws the first state is out.
    Connections {
        id: firstDraw
        enabled: false
        target: pane.Window.window
        function onFrameSwapped() {
            firstDraw.enabled = false
            rooms.firstStateDrawn()
        }
    }

    // A message search hit: selects its room, then opens its thread or jumps to it.
    function openSearchHit(roomId, eventId, threadRootId) {
        pane.roomSelected(roomId)
        if (threadRootId && threadRootId.length > 0)
            pane.threadHitOpened(roomId, threadRootId, eventId, rooms.searchWords)
        else
            rooms.requestJumpToEvent(roomId, eventId, "")
    }

    color: Theme.surface
    implicitWidth: 340

    RoomListModel {
        id: rooms
        section: pane.section
        selectedSpaceId: pane.selectedSpaceId
        languageCode: L10n.languageCode
        onRoomActivated: roomId => pane.roomSelected(roomId)
        onSnackBarRequested: (text, durationMs) => SnackBar.show(pane, text, durationMs)
        onSearchFocusRequested: {
            searchField.forceActiveFocus()
            searchField.selectAll()
        }
    }

    Component.onCompleted: {
        if (showsState)
            firstStateShown = true
        else
            rooms.awaitFirstDraw()
        Qt.callLater(rooms.listenForShortcuts)
    }

    ChatRoomSortMenu { id: sortMenu }

    Rectangle {
        anchors.right: parent.right
        width: 1
        height: parent.height
        color: Theme.border
    }

    Column {
        id: top
        width: parent.width - 1
        spacing: 0
        topPadding: 12

        Rectangle {
            id: searchBox
            objectName: "roomSearchBox"
            x: 12
            width: parent.width - 24
            height: 38
            radius: 10
            color: searchField.activeFocus ? (Theme.isDark ? Theme.surface : "white")
                                           : Qt.rgba(Theme.textPrimary.r, Theme.textPrimary.g, Theme.textPrimary.b, 0.05)
            border.width: searchField.activeFocus ? 1.5 : 1
            border.color: searchField.activeFocus ? Theme.primary : Theme.border

            VeskaIcon {
                id: searchIcon
                anchors.left: parent.left
                anchors.leftMargin: 10
                anchors.verticalCenter: parent.verticalCenter
                width: 18
                height: 18
                name: "search"
                color: Theme.textTertiary
            }
            TextField {
                id: searchField
                PlainPlaceholder { field: searchField }
                objectName: "roomSearchField"
                anchors.left: searchIcon.right
                anchors.right: searchEnd.left
                anchors.verticalCenter: parent.verticalCenter
                background: null
                color: Theme.textPrimary
                placeholderTextColor: Theme.textTertiary
                placeholderText: rooms.texts.searchHint || ""
                font.pixelSize: 13
                onTextChanged: rooms.searchText = text
                Keys.onPressed: event => {
                    if (event.key === Qt.Key_Escape) {
                        pane.clearSearch()
                        event.accepted = true
                    }
                }
            }
            Item {
                id: searchEnd
                anchors.right: parent.right
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                width: rooms.searchWords.length > 0 ? 20 : hint.implicitWidth + 10
                height: 20
                VeskaIcon {
                    objectName: "searchClearButton"
                    visible: rooms.searchWords.length > 0
                    anchors.fill: parent
                    name: "cancel"
                    color: Theme.textTertiary
                    MouseArea {
                        anchors.fill: parent
                        onClicked: pane.clearSearch()
                    }
                }
                Rectangle {
                    visible: rooms.searchWords.length === 0
                    anchors.fill: parent
                    radius: 5
                    color: Qt.rgba(Theme.textPrimary.r, Theme.textPrimary.g, Theme.textPrimary.b, 0.06)
                    Text {
                        id: hint
                        anchors.centerIn: parent
                        text: "Ctrl K"
                        font.pixelSize: 11
                        color: Theme.textTertiary
                    }
                }
            }
        }

        Item {
            id: headerRow
            width: parent.width
            height: 44
            Text {
                objectName: "paneTitle"
                anchors.left: parent.left
                anchors.leftMargin: 14
                anchors.right: actions.left
                anchors.rightMargin: 6
                anchors.verticalCenter: parent.verticalCenter
                text: rooms.title
                textFormat: Text.PlainText
                font.bold: true
                font.pixelSize: 15
                color: Theme.textPrimary
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            Row {
                id: actions
                anchors.right: parent.right
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                spacing: 2
                ChatRoomSortButton {
                    anchors.verticalCenter: parent.verticalCenter
                    menu: sortMenu
                }
                RoomListIconButton {
                    objectName: "markAllReadButton"
                    icon: "done_all"
                    tooltip: "Đánh dấu tất cả đã đọc"
                    onClicked: rooms.markAllAsRead()
                }
                RoomListIconButton {
                    objectName: "myCloudButton"
                    icon: "cloud"
                    tooltip: L10n.myCloud
                    onClicked: AppRouter.push("/cloud")
                }
                RoomListIconButton {
                    objectName: "createGroupButton"
                    icon: "group_add"
                    tooltip: "Tạo nhóm trò chuyện mới"
                    onClicked: AppRouter.push("/create-group")
                }
                RoomListIconButton {
                    id: createButton
                    objectName: "newConversationButton"
                    icon: "add"
                    tooltip: "Tạo cuộc trò chuyện mới"
                    onClicked: createMenu.popup(createButton, 0, createButton.height)
                    Menu {
                        id: createMenu
                        objectName: "newConversationMenu"
                        width: Math.max(210, implicitWidth)
                        MenuItem {
                            objectName: "newGroupEntry"
                            text: "Tạo nhóm trò chuyện mới"
                            icon.source: "qrc:/qt/qml/Tessaly/Widgets/icons/group.svg"
                            onTriggered: AppRouter.push("/create-group")
                        }
                        MenuItem {
                            objectName: "newDirectChatEntry"
                            text: "Trò chuyện 1-1 mới"
                            icon.source: "qrc:/qt/qml/Tessaly/Widgets/icons/chat_bubble.svg"
                            onTriggered: pane.newDirectChatRequested()
                        }
                        MenuItem {
                            objectName: "addFriendEntry"
                            text: "Thêm bạn bè"
                            icon.source: "qrc:/qt/qml/Tessaly/Widgets/icons/person_add.svg"
                            onTriggered: AppRouter.push("/add-friend")
                        }
                    }
                }
            }
        }

        QuickRoomFilterBar {
            width: parent.width
            currentFilter: rooms.currentFilter
            unreadCount: rooms.unreadCount
            inviteCount: rooms.inviteCount
            onChanged: filter => rooms.currentFilter = filter
        }

        ActiveChatSortBanner {
            width: parent.width
            menu: sortMenu
            tapAction: () => sortMenu.showPopover(pane)
        }

        Item {
            width: 1
            height: 6
        }
    }

    Column {
        id: listArea
        anchors.top: top.bottom
        anchors.bottom: parent.bottom
        width: parent.width - 1

        Text {
            visible: pane.searching
            leftPadding: 14
            height: visible ? 22 : 0
            text: "Phòng"
            font.pixelSize: 11
            font.bold: true
            color: Theme.textSecondary
        }

        Item {
            id: roomArea
            width: parent.width
            height: pane.searching ? (listArea.height - 22) / 2 : listArea.height

            BusyIndicator {
                objectName: "roomListLoading"
                anchors.centerIn: parent
                width: 28
                height: 28
                visible: rooms.loading && rooms.errorText === ""
                running: visible
            }
            Text {
                objectName: "roomListError"
                visible: rooms.errorText !== ""
                anchors.centerIn: parent
                width: parent.width - 40
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: rooms.errorText
                textFormat: Text.PlainText
                color: "#EF4444"
            }
            Text {
                objectName: "roomListEmpty"
                visible: !rooms.loading && rooms.errorText === "" && list.count === 0
                anchors.centerIn: parent
                width: parent.width
                padding: 20
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: rooms.emptyText
                textFormat: Text.PlainText
                font.pixelSize: 13
                color: Theme.textTertiary
            }

            ListView {
                id: list
                objectName: "roomList"
                property bool shownOnce: false
                readonly property bool showsRows: count > 0 && visible
                anchors.fill: parent
                visible: !rooms.loading && rooms.errorText === ""
                clip: true
                topMargin: 4
                bottomMargin: 4
                model: rooms
                onShowsRowsChanged: {
                    if (showsRows && !shownOnce) {
                        shownOnce = true
                        pane.firstRowsShown(list)
                    }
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
                        sourceComponent: slot.kind === "header" ? header : slot.kind === "spacer" ? spacer : roomRow
                    }
                    Component {
                        id: header
                        RoomListSectionHeader {
                            text: slot.model.headerText
                            invitation: slot.model.invitationHeader
                        }
                    }
                    Component {
                        id: spacer
                        Item { implicitHeight: 8 }
                    }
                    Component {
                        id: roomRow
                        RoomRow {
                            entry: slot.model
                            desktop: true
                            selected: roomId === pane.selectedRoomId
                            texts: rooms.texts
                            onClicked: roomId => rooms.activate(roomId)
                            onOptionsRequested: (roomId, x, y) => pane.roomOptionsRequested(roomId, x, y)
                        }
                    }
                }
            }
        }

        Loader {
            objectName: "messageSearchResultsLoader"
            width: parent.width
            height: pane.searching ? listArea.height - 22 - roomArea.height : 0
            active: pane.searching && pane.messageSearchResults !== null
            sourceComponent: pane.messageSearchResults
            onLoaded: {
                if ("query" in item)
                    item.query = Qt.binding(() => rooms.searchWords)
                if ("limit" in item)
                    item.limit = 30
            }
        }
    }

    function clearSearch() {
        searchField.text = ""
        searchField.focus = false
        pane.forceActiveFocus()
    }
}
