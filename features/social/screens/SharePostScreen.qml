import QtQuick
import Tessaly.App
import Tessaly.Social

// The share sheet of a post as the page of its route.
Rectangle {
    id: screen
    objectName: "sharePostScreen"

    required property string postId
    readonly property alias controller: panel.controller

    color: Theme.surface

    SharePostPanel {
        id: panel
        anchors.fill: parent
        postId: screen.postId
        // Above the panel's own messages: what a closing page says shows on the pages' host.
        closedView: screen
        onCloseRequested: AppRouter.canPop() ? AppRouter.pop() : AppRouter.go("/feed")
    }
}
