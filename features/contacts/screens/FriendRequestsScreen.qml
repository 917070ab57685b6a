import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Contacts

// The friend requests received, to answer, and those sent, still waiting.
Rectangle {
    id: root
    objectName: "friendRequestsScreen"
    color: Theme.background

    readonly property FriendRequestsController controller: controller

    FriendRequestsController {
        id: controller
        view: root
    }

    VeskaAppBar {
        id: bar
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        title: "Lời mời kết bạn"
    }

    ColumnLayout {
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        spacing: 0

        TabBar {
            id: tabs
            objectName: "requestsTabs"
            Layout.fillWidth: true
            TabButton {
                objectName: "requestsTabReceived"
                text: "Đã nhận"
            }
            TabButton {
                objectName: "requestsTabSent"
                text: "Đã gửi"
            }
        }
        StackLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            currentIndex: tabs.currentIndex
            FriendRequestsPage {
                objectName: "requestsReceived"
                received: true
                status: controller.receivedStatus
                errorText: controller.receivedError
                requests: controller.received
                emptyIcon: "no_accounts"
                emptyText: "Không có lời mời nào đang chờ"
                onRefreshRequested: controller.refreshReceived()
                onAcceptRequested: requestId => controller.accept(requestId)
                onRejectRequested: requestId => controller.reject(requestId)
            }
            FriendRequestsPage {
                objectName: "requestsSent"
                received: false
                status: controller.sentStatus
                errorText: controller.sentError
                requests: controller.sent
                emptyIcon: "send"
                emptyText: "Chưa gửi lời mời nào"
                onRefreshRequested: controller.refreshSent()
            }
        }
    }
}
