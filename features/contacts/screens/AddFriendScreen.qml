import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Contacts

// Finding people and connecting with them: the search, the quick options
// and the user's own QR card; two columns from 720 px of width.
Rectangle {
    id: root
    objectName: "addFriendScreen"
    color: Theme.background

    readonly property AddFriendController controller: controller
    // The width the centred content may take, at most 960.
    readonly property real contentWidth: Math.min(scroller.width - 32, 960)
    readonly property bool wide: contentWidth >= 720

    function openProfile(userId, name, avatarUrl) {
        profile.open({userId: userId, displayName: name, avatarUrl: avatarUrl})
    }
    function startChat(userId) {
        connecting.open()
        controller.startChat(userId)
    }

    AddFriendController {
        id: controller
        view: root
        onChatOpened: location => {
            connecting.close()
            AppRouter.push(location)
        }
        onChatFailed: connecting.close()
    }

    VeskaAppBar {
        id: bar
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        title: "Thêm bạn & Kết nối"
    }

    Flickable {
        id: scroller
        objectName: "addFriendScroller"
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        contentHeight: grid.implicitHeight + 40
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        GridLayout {
            id: grid
            readonly property real full: root.contentWidth
            x: (scroller.width - width) / 2
            y: 20
            width: full
            columns: root.wide ? 2 : 1
            columnSpacing: 24
            rowSpacing: 20

            ColumnLayout {
                objectName: "addFriendLeftColumn"
                Layout.alignment: Qt.AlignTop
                Layout.preferredWidth: root.wide ? (grid.full - 24) * 5 / 9 : grid.full
                Layout.maximumWidth: Layout.preferredWidth
                spacing: 20

                FriendsSearchField {
                    id: search
                    objectName: "addFriendSearch"
                    Layout.fillWidth: true
                    offersGo: true
                    placeholderText: "Nhập Matrix ID (@user:domain), Tên hoặc SĐT..."
                    onTextChanged: controller.query = text
                    onAccepted: controller.searchNow(text)
                    onGoRequested: text => controller.searchNow(text)
                    onCleared: controller.resetSearch()
                }
                AddFriendResults {
                    objectName: "addFriendResults"
                    visible: controller.resultsShown
                    Layout.fillWidth: true
                    searching: controller.searching
                    results: controller.results
                    directTarget: controller.directTarget
                    serverName: controller.serverName
                    onProfileRequested: (userId, name, avatarUrl) => root.openProfile(userId, name, avatarUrl)
                    onWallRequested: userId => AppRouter.push("/social-profile/" + encodeURIComponent(userId))
                    onFriendRequested: (userId, displayName) => controller.sendFriendRequest(userId, displayName)
                    onChatRequested: userId => root.startChat(userId)
                }
                AddFriendQuickOptions {
                    objectName: "addFriendOptions"
                    visible: !controller.resultsShown
                    Layout.fillWidth: true
                    onScanRequested: AppRouter.push("/qr-scanner")
                    onPhoneContactsRequested: controller.showPhoneContactsNote()
                    onNewGroupRequested: AppRouter.push("/create-group")
                }
            }

            OwnQrCard {
                objectName: "ownQrCard"
                visible: root.wide || !controller.resultsShown
                Layout.alignment: Qt.AlignTop
                Layout.preferredWidth: root.wide ? (grid.full - 24) * 4 / 9 : grid.full
                Layout.maximumWidth: Layout.preferredWidth
                ownId: controller.ownId
                ownName: controller.ownName
                ownAvatarUrl: controller.ownAvatarUrl
                onCopyRequested: controller.copyOwnId()
                onShareRequested: controller.shareOwnId()
            }
        }
    }

    Popup {
        id: connecting
        objectName: "addFriendConnecting"
        parent: Overlay.overlay
        anchors.centerIn: parent
        modal: true
        closePolicy: Popup.NoAutoClose
        padding: 24
        background: Rectangle {
            radius: 16
            color: Theme.background
        }
        contentItem: Column {
            spacing: 16
            BusyIndicator {
                anchors.horizontalCenter: parent.horizontalCenter
                running: connecting.visible
            }
            Text {
                text: "Đang kết nối cuộc trò chuyện..."
                color: Theme.textPrimary
                font.family: Theme.fontFamily
                font.pixelSize: 15
            }
        }
    }

    UserProfileOpener {
        id: profile
    }
}
