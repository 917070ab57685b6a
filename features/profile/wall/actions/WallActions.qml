import QtQuick
import QtQuick.Controls
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Profile

// The actions of a user's wall behind its buttons: follow, diary sharing,
// the direct chat, calls, the more sheet with block, and on the own wall
// the avatar and the cover. Outcomes show as snack bars on the wall page.
Item {
    id: root
    objectName: "wallActions"

    // The wall's SocialProfileController, or a test's stand-in with its names.
    property var wall
    // The wall page: the parent of the dialogs and sheets, a SnackBarHost.
    property Item host
    // WallActionsController, or a test's stand-in.
    property var actions: ownActions
    readonly property string userId: wall ? wall.viewedUserId : ""
    readonly property var moreSheet: more
    readonly property var coverSheet: covers
    readonly property var presetsSheet: presets
    readonly property var diaryDialog: diary

    // The cover picture to show full size; the wall's image viewer opens it.
    signal coverViewRequested(string url)

    function toggleFollowUser(displayName) { actions.toggleFollow(displayName) }
    function toggleFriendSharing(displayName) { diary.ask(actions.isDiaryShared(), displayName) }
    function startDirectChat() { actions.openDirectChat() }
    function startVoiceCall(displayName, avatarUrl) { actions.startCall(false, displayName, avatarUrl) }
    function startVideoCall(displayName, avatarUrl) { actions.startCall(true, displayName, avatarUrl) }
    function showMoreOptions(displayName, avatarUrl) {
        more.displayName = displayName
        more.avatarUrl = avatarUrl
        more.open()
    }
    function changeAvatar() { actions.changeAvatar() }
    function changeCoverPhoto() { covers.open() }

    function notify(text, tone, durationMs) {
        if (!root.host)
            return
        if (tone === "error")
            SnackBar.showError(root.host, text, durationMs)
        else if (tone === "primary")
            SnackBar.showColored(root.host, text, durationMs, Theme.primary)
        else
            SnackBar.show(root.host, text, durationMs)
    }
    WallActionsController {
        id: ownActions
        userId: root.userId
    }
    Connections {
        target: root.actions
        function onNotice(text, tone, durationMs) { root.notify(text, tone, durationMs) }
        function onWallChanged() { if (root.wall) root.wall.refreshWall() }
        function onChatOpened(path) { AppRouter.push(path) }
        // The call page covers the whole window, above the frame.
        function onCallReady(call) {
            RootNavigator.push(root.host ? root.host : root, AppRouter.builtScreenUrl("OutgoingCallScreen"), call)
        }
        function onCoverChanged(url) { if (root.wall) root.wall.setLocalCoverUrl(url) }
    }
    WallDiaryDialog {
        id: diary
        parent: root.host ? root.host : root
        onConfirmed: (disconnecting, displayName) => disconnecting ? root.actions.disconnectDiary(displayName)
                                                                   : root.actions.connectDiary(displayName)
    }
    WallMoreSheet {
        id: more
        property string displayName
        property string avatarUrl
        userId: root.userId
        isMe: root.wall ? root.wall.isMe : false
        onDetailsRequested: profiles.open({userId: root.userId, displayName: more.displayName,
                                           avatarUrl: more.avatarUrl})
        onCopyIdRequested: root.actions.copyId()
        onShareRequested: root.actions.copyPermalink()
        onBlockRequested: root.actions.block()
    }
    WallCoverSheet {
        id: covers
        hasCover: root.wall ? root.wall.localCoverUrl !== "" : false
        onViewRequested: root.coverViewRequested(root.wall.localCoverUrl)
        onCameraRequested: root.actions.pickCover(true)
        onUploadRequested: root.actions.pickCover(false)
        onPresetsRequested: presets.open()
        onRemoveRequested: root.actions.removeCover()
    }
    WallPresetCoversSheet {
        id: presets
        onPresetChosen: index => root.actions.choosePreset(index)
    }
    UserProfileOpener {
        id: profiles
        context: root.host ? root.host : root
    }
}
