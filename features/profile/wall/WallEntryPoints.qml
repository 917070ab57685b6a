import QtQuick
import Tessaly.App
import Tessaly.Profile

// Every action the wall's buttons and menus start, with the wall's
// current values as their arguments.
Item {
    id: entries

    required property var wall
    // The wall page: parent of the dialogs and sheets, and their snack bar host.
    required property Item host

    function moreOptions() { actions.showMoreOptions(wall.displayName, wall.avatarUrl) }
    function changeCover() { actions.changeCoverPhoto() }
    function changeAvatar() { actions.changeAvatar() }
    function directChat() { actions.startDirectChat() }
    function follow() { actions.toggleFollowUser(wall.displayName) }
    function voiceCall() { actions.startVoiceCall(wall.displayName, wall.avatarUrl) }
    function videoCall() { actions.startVideoCall(wall.displayName, wall.avatarUrl) }
    function friendSharing() { actions.toggleFriendSharing(wall.displayName) }
    function editBio() { ai.editBioDialog() }
    function aiBio() { ai.showAiBioDialog() }
    function aiWorkStatus() { ai.showAiWorkStatusDialog() }
    function aiSummary() {
        ai.showAiProfileSummaryDialog(wall.displayName, wall.identity, wall.bio, wall.sharedGroupCount,
                                      wall.wallPostCount, wall.recentPostTexts, wall.workStatus)
    }
    function editContact() { }
    function openProfileDetail() {
        profileOpener.open({userId: wall.userId, displayName: wall.displayName, avatarUrl: wall.avatarUrl})
    }
    function copyProfileLink() { wall.copyProfileLink(host) }

    WallActions {
        id: actions
        wall: entries.wall
        host: entries.host
        onCoverViewRequested: entries.host.openCover()
    }
    WallAiActions {
        id: ai
        wall: entries.wall
        host: entries.host
    }
    UserProfileOpener {
        id: profileOpener
        context: entries.host
    }
}
