import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets

// The profile as a full page: an app bar with only the back button above the view.
Rectangle {
    id: page
    objectName: "userProfilePage"

    required property string userId
    property string displayName
    property string avatarUrl
    property string roomId

    // Takes this page, and whatever lies above it, off its navigator.
    function closePage() {
        const navigator = page.StackView.view
        const index = page.StackView.index
        if (navigator && index > 0)
            navigator.pop(navigator.get(index - 1), StackView.Immediate)
    }

    color: Theme.surface

    ColumnLayout {
        anchors.fill: parent
        spacing: 0
        VeskaAppBar {
            Layout.fillWidth: true
        }
        UserProfileView {
            Layout.fillWidth: true
            Layout.fillHeight: true
            userId: page.userId
            displayName: page.displayName
            avatarUrl: page.avatarUrl
            roomId: page.roomId
            host: "page"
            context: page.StackView.view ? page.StackView.view : page
            onCloseRequested: page.closePage()
        }
    }
}
