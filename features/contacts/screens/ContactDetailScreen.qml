import QtQuick
import QtQuick.Controls
import Tessaly.App
import Tessaly.Widgets

// One person's profile as a page of its own, at most 680 px wide.
Rectangle {
    id: screen
    objectName: "contactDetailScreen"

    property string userId

    color: Theme.background

    Rectangle {
        id: bar
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        height: 56
        color: Theme.appBarBackground
        ToolButton {
            objectName: "contactDetailBack"
            anchors.left: parent.left
            anchors.leftMargin: 4
            anchors.verticalCenter: parent.verticalCenter
            contentItem: VeskaIcon { name: "arrow_back"; color: Theme.appBarForeground }
            onClicked: {
                if (AppRouter.canPop())
                    AppRouter.pop()
                else
                    AppRouter.go("/contacts")
            }
            HoverTip { shown: parent.hovered; text: "Back" }
        }
        Text {
            anchors.centerIn: parent
            text: "Thông tin liên hệ"
            color: Theme.appBarForeground
            font: Theme.titleMedium
        }
    }

    Loader {
        id: profile
        objectName: "contactDetailProfile"
        anchors.top: bar.bottom
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(parent.width, 680)
        readonly property var parameters: ({userId: screen.userId, host: "page", showCloseButton: false})
        Component.onCompleted: {
            const built = AppRouter.builtScreenUrl("UserProfileView")
            if (built !== "")
                setSource(built, parameters)
            else
                sourceComponent = unavailable
        }
        Component {
            id: unavailable
            ScreenUnavailablePage {
                routeName: "UserProfileView"
                screen: "UserProfileView"
                parameters: profile.parameters
            }
        }
    }
}
