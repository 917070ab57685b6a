import QtQuick
import QtQuick.Controls
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Home

// Stands in for a room the client does not hold yet and gives way to the
// room's own route once the room and its timeline are there.
Rectangle {
    id: shell
    objectName: "pendingRoomShell"
    color: Theme.background

    property string roomId

    PendingRoomShellController {
        id: controller
        objectName: "pendingRoomShellController"
        roomId: shell.roomId
        onReady: location => AppRouter.replace(location)
    }

    VeskaAppBar {
        id: bar
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        title: "Cuộc trò chuyện"
    }

    Column {
        anchors.centerIn: parent
        anchors.verticalCenterOffset: bar.height / 2
        width: Math.min(parent.width - 48, 420)
        spacing: 12

        BusyIndicator {
            objectName: "pendingRoomSpinner"
            anchors.horizontalCenter: parent.horizontalCenter
            visible: !controller.failed
            running: visible
            width: 36
            height: 36
        }

        VeskaIcon {
            objectName: "pendingRoomFailedIcon"
            anchors.horizontalCenter: parent.horizontalCenter
            visible: controller.failed
            name: "cloud_off"
            color: Theme.textSecondary
            width: 40
            height: 40
        }

        Text {
            objectName: "pendingRoomMessage"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            color: Theme.textPrimary
            font: Theme.bodyMedium
            text: controller.message
            textFormat: Text.PlainText
        }

        Button {
            objectName: "pendingRoomRetry"
            anchors.horizontalCenter: parent.horizontalCenter
            visible: controller.failed
            text: "Thử lại"
            onClicked: controller.retry()
        }
    }
}
