import QtQuick
import QtQuick.Controls

// The dialog that holds UserProfileModal over the window, at most 560 wide;
// it goes away once closed.
Popup {
    id: dialog
    objectName: "userProfileDialog"

    required property string userId
    property string displayName
    property string avatarUrl
    property string roomId
    // The item that opened it: navigation and snack bars start there.
    property Item context

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: parent ? Math.min(560, parent.width - 32) : 0
    // As tall as the profile, within the window.
    height: parent ? Math.min(parent.height - 48, contentItem.implicitHeight) : 0
    modal: true
    focus: true
    padding: 0
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, 0.5) }
    background: Item {}
    onClosed: dialog.destroy()

    contentItem: UserProfileModal {
        userId: dialog.userId
        displayName: dialog.displayName
        avatarUrl: dialog.avatarUrl
        roomId: dialog.roomId
        context: dialog.context
        onCloseRequested: dialog.close()
    }
}
