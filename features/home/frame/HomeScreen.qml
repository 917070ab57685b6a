import QtQuick
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Home
import Tessaly.Chat

// The home screen after sign-in: the desktop frame with its panes, or the
// narrow layout. Panes not built yet show the page that says so.
Item {
    id: home
    objectName: "homeScreen"

    // Set when a route opens the frame on a room.
    property string initialRoomId

    readonly property DesktopFrame frame: desktopFrame

    DesktopFrame {
        id: desktopFrame
        anchors.fill: parent
        focus: true
        initialRoomId: home.initialRoomId
        onAccountSwitcherRequested: AccountSwitcherSheet.show(home)

        rail: WebNavigationRail {
            activeSection: desktopFrame.controller.activeSection
            selectedSpaceId: desktopFrame.controller.selectedSpaceId !== "" ? desktopFrame.controller.selectedSpaceId : null
            onSectionChanged: section => desktopFrame.controller.changeSection(section)
            onSpaceSelected: spaceId => desktopFrame.controller.selectSpace(spaceId ? spaceId : "")
        }
        roomListPane: DesktopRoomListPane {
            id: pane
            objectName: "desktopRoomListPane"
            selectedRoomId: desktopFrame.controller.selectedRoomId
            section: desktopFrame.controller.activeSection
            selectedSpaceId: desktopFrame.controller.selectedSpaceId
            messageSearchResults: MessageSearchResults {
                limit: 30
                onResult: hit => pane.openSearchHit(hit.roomId, hit.eventId, hit.threadRootId)
            }
            onRoomSelected: roomId => desktopFrame.controller.selectRoom(roomId)
            onNewDirectChatRequested: AppRouter.push("/contacts")
            onThreadHitOpened: (roomId, threadRootId, eventId, searchWords) =>
                desktopFrame.controller.openSearchHitInThread(roomId, threadRootId, eventId, searchWords)
            onRoomOptionsRequested: (roomId, x, y) => roomOptions.get().showContextMenu(Qt.point(x, y), roomId)
            onFirstRowsShown: list => StartupProbe.watchRoomList(list)
        }
        conversationPane: ChatDetailScreen {
            id: conversation
            isEmbedded: true
            // The room's panes are the frame's.
            Connections {
                target: conversation.controller.routes
                function onPaneRequested(pane) {
                    if (pane === "threads")
                        desktopFrame.controller.toggleThreadList()
                    else
                        desktopFrame.controller.toggleRightTab(pane)
                }
                function onThreadPaneRequested(rootId) {
                    desktopFrame.controller.openThreadForRoom(conversation.roomId, rootId)
                }
                function onCloseRequested() { desktopFrame.controller.deselectRoom() }
            }
        }
        rightPane: WebRightDetailPane {
            feedbackContext: home
            tab: desktopFrame.controller.rightTab
            activeThreadRootId: desktopFrame.controller.activeThreadRootId
            threadTargetEventId: desktopFrame.controller.threadFocusEventId
            threadSearchText: desktopFrame.controller.threadSearchQuery
            onTabChangeRequested: tab => desktopFrame.controller.changeRightTab(tab)
            onCloseRequested: desktopFrame.controller.closeRightPane()
            onRoomLeft: desktopFrame.controller.deselectRoom()
        }
        narrowLayout: ChatListScreen {
            id: chatList
            messageSearchResults: MessageSearchResults {
                limit: 20
                onResult: hit => chatList.openSearchHit(hit.roomId, hit.eventId, hit.threadRootId)
            }
            bottomNavigation: VeskaBottomNav {
                id: bottomNav
                currentIndex: 0
                onTap: index => bottomNav.goToTab(index)
            }
            onAccountSwitcherRequested: AccountSwitcherSheet.show(home)
            onRoomOpened: roomId => AppRouter.push(AppRouter.roomPath(roomId))
            onPendingRoomOpened: roomId => AppRouter.openPendingRoom(roomId)
            onRoomOptionsRequested: roomId => {
                const options = roomOptions.get()
                options.formatTime = time => chatList.model.formatTime(time)
                options.showBottomSheet(roomId)
            }
        }
    }

    // The options of a row of either list; its snack bars show over the home screen.
    OnDemand {
        id: roomOptions
        anchors.fill: parent
        sourceComponent: RoomOptionsMenu {
            id: options
            onLeaveOrDelete: options.confirmLeaveOrDelete()
            onOpenSettings: roomSettings.get().openFor(options.controller.roomId)
            onPeerProfileRequested: (userId, displayName, avatarUrl, roomId) =>
                profileOpener.open({userId: userId, displayName: displayName, avatarUrl: avatarUrl, roomId: roomId})
            onGroupWallRequested: (groupId, groupName, avatarUrl) =>
                AppRouter.pushNamed("group-wall", {roomId: groupId}, {name: groupName, avatar: avatarUrl})
        }
    }

    OnDemand {
        id: roomSettings
        sourceComponent: RoomSettingsDialog {
            feedbackContext: home
        }
    }

    UserProfileOpener {
        id: profileOpener
    }
}
