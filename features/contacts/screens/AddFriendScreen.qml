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

    // The found users are the list's lines, made only in sight; the search,
    // what it found above them and the QR card are its header.
    ListView {
        id: scroller
        objectName: "addFriendScroller"
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        clip: true
        reuseItems: true
        // No current line: the view would take the keyboard from the search.
        onCurrentIndexChanged: if (currentIndex !== -1) currentIndex = -1
        boundsBehavior: Flickable.StopAtBounds
        spacing: 10
        // Beside few results, the list reaches down past the QR card.
        bottomMargin: headerItem ? Math.max(20, headerItem.qrBottom + 20 - contentHeight) : 20

        readonly property real leftWidth: root.wide ? (root.contentWidth - 24) * 5 / 9 : root.contentWidth
        readonly property real leftX: (width - root.contentWidth) / 2

        model: KeyedRows {
            keyField: "userId"
            rows: controller.resultsShown && !controller.searching ? controller.results : []
        }
        delegate: AddFriendResultCard {
            required property var modelData
            objectName: "addFriendResult_" + modelData.userId
            x: scroller.leftX
            width: scroller.leftWidth
            userId: modelData.userId
            name: modelData.name
            avatarUrl: modelData.avatarUrl
            onProfileRequested: root.openProfile(userId, name, avatarUrl)
            onWallRequested: AppRouter.push("/social-profile/" + encodeURIComponent(userId))
            onFriendRequested: controller.sendFriendRequest(userId, modelData.displayName)
            onChatRequested: root.startChat(userId)
        }

        header: Item {
            // The bottom of the QR card beside the results, in the list's content.
            readonly property real qrBottom: root.wide ? grid.y + qrCard.height : 0
            width: scroller.width
            height: grid.y + grid.implicitHeight + (scroller.count > 0 ? scroller.spacing : 0)

            GridLayout {
                id: grid
                readonly property real full: root.contentWidth
                x: scroller.leftX
                y: 20
                width: full
                columns: root.wide ? 2 : 1
                columnSpacing: 24
                rowSpacing: 20

                ColumnLayout {
                    objectName: "addFriendLeftColumn"
                    Layout.alignment: Qt.AlignTop
                    Layout.preferredWidth: scroller.leftWidth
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

                // Beside the results the card takes no height of the header's,
                // so that the results start right under the search.
                Item {
                    id: qrPlace
                    visible: root.wide || !controller.resultsShown
                    Layout.alignment: Qt.AlignTop
                    Layout.preferredWidth: root.wide ? (grid.full - 24) * 4 / 9 : grid.full
                    Layout.maximumWidth: Layout.preferredWidth
                    Layout.preferredHeight: root.wide ? 0 : qrCard.implicitHeight
                    OwnQrCard {
                        id: qrCard
                        objectName: "ownQrCard"
                        width: parent.width
                        ownId: controller.ownId
                        ownName: controller.ownName
                        ownAvatarUrl: controller.ownAvatarUrl
                        onCopyRequested: controller.copyOwnId()
                        onShareRequested: controller.shareOwnId()
                    }
                }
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
