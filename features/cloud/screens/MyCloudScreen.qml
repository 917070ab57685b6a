import QtQuick
import QtQuick.Controls
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Cloud

// The personal cloud: the user's own room, found or made, shown as any chat room.
Rectangle {
    id: screen
    objectName: "myCloudScreen"
    color: Theme.background

    MyCloudController {
        id: controller
        objectName: "myCloudController"
        Component.onCompleted: resolve()
    }

    readonly property bool resolved: !controller.loading && controller.roomId.length > 0
        && controller.errorText.length === 0

    VeskaAppBar {
        id: bar
        visible: !screen.resolved
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        title: "Cloud của tôi"
    }

    Column {
        objectName: "myCloudLoading"
        visible: controller.loading
        anchors.centerIn: parent
        spacing: 16
        BusyIndicator {
            anchors.horizontalCenter: parent.horizontalCenter
            running: controller.loading
        }
        Text {
            text: "Đang mở kho lưu trữ đám mây cá nhân..."
            textFormat: Text.PlainText
            color: Theme.textSecondary
            font.family: Theme.fontFamily
            font.pixelSize: 15
        }
    }

    Column {
        objectName: "myCloudFailed"
        visible: !controller.loading && !screen.resolved
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 420)
        spacing: 12
        VeskaIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 64
            height: 64
            name: "cloud_off"
            color: "#F97316"
        }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: "Không thể khởi tạo Cloud cá nhân"
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: Theme.textPrimary
            font.family: Theme.fontFamily
            font.pixelSize: 17
            font.weight: Font.Bold
        }
        Text {
            objectName: "myCloudError"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: controller.errorText.length > 0 ? controller.errorText : "Lỗi không xác định"
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: Theme.textSecondary
            font.family: Theme.fontFamily
            font.pixelSize: 14
        }
        VeskaButton {
            objectName: "myCloudRetry"
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Thử lại"
            iconName: "refresh"
            pressedAction: () => controller.resolve()
        }
    }

    // The chat room screen comes from its own module, found by name as the routes find it.
    Loader {
        id: room
        objectName: "myCloudRoom"
        anchors.fill: parent
        active: screen.resolved
        Component.onCompleted: setRoomSource()
        onActiveChanged: setRoomSource()
        function setRoomSource() {
            if (active)
                setSource(AppRouter.builtScreenUrl("ChatDetailScreen"), {roomId: controller.roomId, isEmbedded: false})
        }
    }
}
