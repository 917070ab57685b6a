import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Social

// The social posts of one group wall or social page, apart from the room's
// chat: its bar, its card, the composer or the announcement notice, and its
// posts. Everything comes from the controller, read again on each feed change.
Rectangle {
    id: root
    objectName: "groupSocialFeedScreen"
    color: Theme.background

    property string wallRoomId
    property string wallName
    property string wallAvatarUrl
    property bool openedFromChat: false
    readonly property GroupWallController controller: groupWall

    function close() {
        if (bar.navigation.canGoBack)
            bar.navigation.navigator.pop()
        else
            AppRouter.pop()
    }
    function compose(action) {
        const parameters = {targetGroupRoomId: root.wallRoomId, targetGroupName: groupWall.displayName}
        if (action !== "")
            parameters.initialAction = action
        return CreatePostOpener.show(root, parameters)
    }
    function openProfile(userId) {
        if (userId !== "")
            AppRouter.push("/social-profile/" + encodeURIComponent(userId))
    }
    function openChat() {
        if (root.openedFromChat)
            root.close()
        else
            AppRouter.push("/chats/" + encodeURIComponent(root.wallRoomId))
    }
    function showMembers() { membersSheet.get().openSheet() }
    function showInvite() { inviteSheet.get().openSheet() }
    function showAbout() { aboutSheet.get().openSheet() }
    function showSettings() { settingsSheet.get().openSheet() }

    GroupWallController {
        id: groupWall
        view: root
        wallRoomId: root.wallRoomId
        wallName: root.wallName
        wallAvatarUrl: root.wallAvatarUrl
        openedFromChat: root.openedFromChat
        onCloseRequested: root.close()
    }
    // The first refresh waits for the first frame.
    Timer {
        interval: 0
        running: true
        onTriggered: groupWall.refresh()
    }

    GroupWallTopBar {
        id: bar
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        wall: groupWall
        onBackRequested: root.close()
        onInviteRequested: root.showInvite()
        onSettingsRequested: root.showSettings()
        onChatRequested: root.openChat()
        onNotificationsRequested: button => notificationsEntry.openOrNavigate(button)
    }
    SocialNotificationsEntry {
        id: notificationsEntry
    }

    ListView {
        id: list
        objectName: "wallPostList"
        anchors.top: bar.bottom
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(parent.width, 680)
        clip: true
        spacing: 10
        boundsBehavior: Flickable.DragOverBounds
        model: groupWall.posts
        onContentYChanged: groupWall.setScrollOffset(contentY - originY)
        onDragEnded: {
            if (contentY - originY < -70)
                groupWall.refresh()
        }

        header: ColumnLayout {
            width: list.width
            spacing: 10
            Item { Layout.preferredHeight: 2 }
            GroupWallHeaderCard {
                objectName: "wallHeaderCard"
                Layout.fillWidth: true
                Layout.leftMargin: 10
                Layout.rightMargin: 10
                wall: groupWall
                onFollowRequested: groupWall.follow()
                onStopFollowingRequested: groupWall.stopFollowing()
                onSettingsRequested: root.showSettings()
                onInviteRequested: root.showInvite()
                onAboutRequested: root.showAbout()
                onMembersRequested: root.showMembers()
                onMemberTapped: userId => root.openProfile(userId)
            }
            GroupWallComposerCard {
                objectName: "wallComposerCard"
                visible: groupWall.canPost
                Layout.fillWidth: true
                Layout.leftMargin: 10
                Layout.rightMargin: 10
                wall: groupWall
                onComposeRequested: action => root.compose(action)
                onOwnProfileRequested: root.openProfile(groupWall.ownUserId)
            }
            GroupWallNoticeCard {
                objectName: "wallNoticeCard"
                visible: !groupWall.canPost
                Layout.fillWidth: true
                Layout.leftMargin: 10
                Layout.rightMargin: 10
                wall: groupWall
            }
            Item { Layout.preferredHeight: 8 }
        }
        delegate: PostCard {
            hostKey: "group_wall_"
            x: 10
            width: list.width - 20
        }
        footer: ColumnLayout {
            width: list.width
            spacing: 0
            GroupWallEmptyCard {
                objectName: "wallEmptyCard"
                visible: groupWall.postCount === 0
                Layout.fillWidth: true
                Layout.leftMargin: 10
                Layout.rightMargin: 10
                wall: groupWall
                onComposeRequested: root.compose("")
            }
            Item { Layout.preferredHeight: 88 }
        }
    }

    BusyIndicator {
        objectName: "wallPullSpinner"
        anchors.top: bar.bottom
        anchors.topMargin: 8
        anchors.horizontalCenter: parent.horizontalCenter
        width: 28
        height: 28
        visible: groupWall.refreshing && list.contentY - list.originY < 0
        running: visible
    }

    AppButton {
        objectName: "wallFloatingButton"
        visible: groupWall.floatingButtonShown
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 20
        highlighted: true
        text: groupWall.texts.floatingPost
        icon.source: "qrc:/qt/qml/Tessaly/Widgets/icons/edit.svg"
        onClicked: root.compose("")
    }

    OnDemand {
        id: membersSheet
        sourceComponent: GroupWallMembersSheet {
            wall: groupWall
            onInviteRequested: root.showInvite()
            onProfileRequested: userId => root.openProfile(userId)
        }
    }
    OnDemand {
        id: inviteSheet
        sourceComponent: GroupWallInviteSheet { wall: groupWall }
    }
    OnDemand {
        id: aboutSheet
        sourceComponent: GroupWallAboutSheet {
            wall: groupWall
            onEditRequested: root.showSettings()
            onMembersRequested: root.showMembers()
        }
    }
    OnDemand {
        id: settingsSheet
        sourceComponent: GroupWallSettingsSheet { wall: groupWall }
    }
}
