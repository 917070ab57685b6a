import QtQuick
import Tessaly.App
import Tessaly.Home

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

        rail: Rectangle {
            objectName: "railPlaceholder"
            width: 72
            color: Theme.surface
        }
        roomListPane: ScreenUnavailablePage {
            screen: "DesktopRoomListPane"
        }
        conversationPane: ScreenUnavailablePage {
            property string roomId
            screen: "ChatDetailScreen"
            parameters: ({roomId: roomId, embedded: true})
        }
        rightPane: ScreenUnavailablePage {
            property string roomId
            screen: "WebRightDetailPane"
            parameters: ({roomId: roomId, tab: desktopFrame.controller.rightTab})
        }
        narrowLayout: ScreenUnavailablePage {
            routeName: "home"
            screen: "ChatListScreen"
        }
    }
}
