import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Contacts

// The user's friends: search, all of them or those online now, the chat with
// each, his profile and the end of the friendship.
Rectangle {
    id: root
    objectName: "friendListScreen"
    color: Theme.background

    readonly property FriendListController controller: controller

    function openMenu(friendRow) {
        menu.friendRow = friendRow
        menu.open()
    }

    FriendListController {
        id: controller
        view: root
        onChatOpened: location => AppRouter.push(location)
    }

    VeskaAppBar {
        id: bar
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        title: controller.status === FriendListController.Data ? "Bạn bè (" + controller.totalCount + ")" : "Bạn bè"

        ToolButton {
            objectName: "friendsAdd"
            visible: controller.status === FriendListController.Data
            HoverTip { shown: parent.hovered; text: "Thêm bạn mới" }
            contentItem: VeskaIcon { name: "person_add"; color: bar.titleColor }
            onClicked: AppRouter.push("/add-friend")
        }
        ToolButton {
            objectName: "friendsRequests"
            visible: controller.status === FriendListController.Data
            HoverTip { shown: parent.hovered; text: "Lời mời kết bạn" }
            contentItem: VeskaIcon { name: "email_outline"; color: bar.titleColor }
            onClicked: AppRouter.push("/friend-requests")
        }
    }

    BusyIndicator {
        objectName: "friendsLoading"
        anchors.centerIn: parent
        visible: controller.status === FriendListController.Loading
        running: visible
    }

    Column {
        objectName: "friendsError"
        anchors.centerIn: parent
        width: parent.width - 48
        visible: controller.status === FriendListController.Error
        spacing: 16
        Text {
            objectName: "friendsErrorText"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: "Lỗi tải danh sách: " + controller.errorText
            textFormat: Text.PlainText
            color: Theme.error
            font.family: Theme.fontFamily
            font.pixelSize: 15
        }
        Button {
            objectName: "friendsRetry"
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Thử lại"
            onClicked: controller.retry()
        }
    }

    ColumnLayout {
        visible: controller.status === FriendListController.Data
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        spacing: 0

        TabBar {
            id: tabs
            objectName: "friendsTabs"
            Layout.fillWidth: true
            TabButton {
                objectName: "friendsTabAll"
                text: "Tất cả (" + controller.matches.length + ")"
            }
            TabButton {
                objectName: "friendsTabOnline"
                text: "Đang online"
            }
        }
        FriendsSearchField {
            objectName: "friendsSearch"
            Layout.fillWidth: true
            Layout.margins: 16
            placeholderText: "Tìm kiếm bạn bè..."
            onTextChanged: controller.query = text
        }
        StackLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            currentIndex: tabs.currentIndex
            Repeater {
                model: 2
                delegate: Item {
                    id: tabPage
                    required property int index
                    readonly property bool onlineOnly: index === 1
                    objectName: onlineOnly ? "friendsOnlinePage" : "friendsAllPage"

                    FriendsEmptyState {
                        objectName: "friendsEmpty"
                        anchors.centerIn: parent
                        visible: controller.matches.length === 0
                        iconName: "group"
                        text: "Chưa có bạn bè nào"
                        VeskaButton {
                            objectName: "friendsFindNow"
                            variant: VeskaButton.Outline
                            iconName: "person_add"
                            text: "Tìm bạn ngay"
                            pressedAction: () => AppRouter.push("/add-friend")
                        }
                    }
                    ListView {
                        anchors.fill: parent
                        visible: controller.matches.length > 0
                        clip: true
                        model: controller.matches
                        delegate: FriendListTile {
                            required property var modelData
                            objectName: (tabPage.onlineOnly ? "onlineFriend_" : "friend_") + modelData.matrixId
                            width: ListView.view.width
                            matrixId: modelData.matrixId
                            displayName: modelData.displayName
                            avatarUrl: modelData.avatarUrl
                            onlineOnly: tabPage.onlineOnly
                            onChatRequested: controller.startChat(matrixId)
                            onMenuRequested: root.openMenu(modelData)
                        }
                    }
                }
            }
        }
    }

    FriendMenu {
        id: menu
        objectName: "friendMenu"
        onChatRequested: controller.startChat(friendRow.matrixId)
        onProfileRequested: profile.open({userId: friendRow.matrixId,
                                                                 displayName: friendRow.displayName,
                                                                 avatarUrl: friendRow.avatarUrl})
        onUnfriendRequested: confirm.ask(friendRow)
    }
    UnfriendDialog {
        id: confirm
        objectName: "unfriendDialog"
        onConfirmed: matrixId => controller.unfriend(matrixId)
    }
    UserProfileOpener {
        id: profile
    }
}
