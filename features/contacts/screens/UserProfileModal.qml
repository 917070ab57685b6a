import QtQuick
import Tessaly.App

// The profile in a dialog: a panel with rounded top corners holding the
// view with its close button.
Item {
    id: modal
    objectName: "userProfileModal"

    required property string userId
    property string displayName
    property string avatarUrl
    property string roomId
    property Item context
    readonly property alias view: profileView
    signal closeRequested()

    implicitHeight: profileView.implicitHeight + 8

    // Rounded at the top only: the lower corners are squared by a second fill.
    Rectangle {
        anchors.fill: parent
        radius: 24
        color: Theme.isDark ? "#1E293B" : "white"
    }
    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 24
        color: Theme.isDark ? "#1E293B" : "white"
    }
    UserProfileView {
        id: profileView
        anchors.fill: parent
        anchors.topMargin: 8
        color: "transparent"
        userId: modal.userId
        displayName: modal.displayName
        avatarUrl: modal.avatarUrl
        roomId: modal.roomId
        host: "dialog"
        showCloseButton: true
        context: modal.context ? modal.context : modal
        onCloseRequested: modal.closeRequested()
    }
}
