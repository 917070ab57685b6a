import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Contacts

// Another user's profile: who it is, the actions towards them, what is
// known of them, the groups shared with them and the block toggle. Its host
// ("page", "dialog" or "embedded") closes around it before it leads elsewhere.
Rectangle {
    id: view
    objectName: "userProfileView"

    required property string userId
    property string displayName
    property string avatarUrl
    property string roomId
    property string host: "page"
    property bool showCloseButton: false
    // Where navigation and snack bars start from: an item under the app's
    // navigator and snack bar host, which outlives this view's holder.
    property Item context: view
    readonly property alias controller: profile
    // Asks the holder (dialog or page) to close.
    signal closeRequested()

    // Closes the holder first, unless embedded, then takes the step, which
    // captured what it needs before.
    function navigate(step) {
        if (view.host !== "embedded")
            view.closeRequested()
        step()
    }
    function dismiss() {
        if (view.host !== "embedded")
            view.closeRequested()
    }
    function openSocialWall() {
        if (profile.busy)
            return
        const router = AppRouter
        const path = "/user/" + encodeURIComponent(view.userId)
        view.navigate(() => router.push(path))
    }

    color: Theme.surface
    implicitHeight: body.implicitHeight + 40
    // Another user starts with the shared groups collapsed.
    onUserIdChanged: groups.expanded = false

    UserProfileController {
        id: profile
        userId: view.userId
        displayName: view.displayName
        avatarUrl: view.avatarUrl
        roomId: view.roomId
    }
    Connections {
        target: profile
        function onFeedback(text, tone) { SnackBar.showTone(view.context, text, 4000, tone) }
        function onChatRequested(roomId) {
            const router = AppRouter
            const path = router.roomPath(roomId)
            view.navigate(() => router.push(path))
        }
        function onCallRequested(call) {
            const navigator = RootNavigator.of(view.context)
            const page = AppRouter.builtScreenUrl("OutgoingCallScreen")
            view.navigate(() => { if (navigator && page !== "") RootNavigator.push(navigator, page, call) })
        }
    }

    ProgressBar {
        objectName: "profileLoading"
        visible: profile.loading
        indeterminate: true
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        height: 2
        z: 2
    }

    Flickable {
        id: scroller
        anchors.fill: parent
        contentHeight: body.implicitHeight + 40
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: body
            x: 20
            y: 20
            width: scroller.width - 40
            spacing: 16

            UserProfileIdentity {
                Layout.fillWidth: true
                Layout.topMargin: view.showCloseButton ? 12 : 0
                controller: profile
            }

            RowLayout {
                objectName: "profileActions"
                visible: !profile.isSelf
                Layout.fillWidth: true
                spacing: 8
                ProfileActionButton {
                    objectName: "profileMessage"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    label: "Nhắn tin"
                    iconName: "chat_bubble"
                    tint: Theme.primary
                    active: !profile.inactive
                    onActivated: profile.openDirectChat()
                }
                ProfileActionButton {
                    objectName: "profileVoiceCall"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    label: "Gọi thoại"
                    iconName: "phone_in_talk"
                    tint: "#10B981"
                    active: !profile.inactive
                    onActivated: profile.startCall(false)
                }
                ProfileActionButton {
                    objectName: "profileVideoCall"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    label: "Gọi video"
                    iconName: "videocam"
                    tint: "#8B5CF6"
                    active: !profile.inactive
                    onActivated: profile.startCall(true)
                }
                ProfileActionButton {
                    objectName: "profileWall"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    label: "Nhật ký"
                    iconName: "article"
                    tint: "#F59E0B"
                    onActivated: view.openSocialWall()
                }
            }

            ProfileInformation {
                objectName: "profileInformation"
                Layout.fillWidth: true
                userId: view.userId
                information: profile.information
                encryptionText: profile.encryptionText
                onCopyRequested: profile.copyMatrixId(view.context)
            }

            SharedGroups {
                id: groups
                objectName: "profileSharedGroups"
                visible: groups.groups.length > 0
                Layout.fillWidth: true
                groups: profile.sharedGroups
                onGroupChosen: roomId => profile.openSharedGroup(roomId)
            }

            Button {
                objectName: "profileBlockToggle"
                visible: !profile.isSelf
                Layout.alignment: Qt.AlignHCenter
                flat: true
                text: profile.blocked ? "Bỏ chặn người dùng này" : "Chặn người dùng này"
                icon.source: profile.blocked ? "qrc:/qt/qml/Tessaly/Widgets/icons/lock_open.svg"
                                             : "qrc:/qt/qml/Tessaly/Widgets/icons/block.svg"
                icon.color: Theme.error
                palette.buttonText: Theme.error
                onClicked: profile.toggleBlockUser()
            }
        }
    }

    ToolButton {
        objectName: "profileClose"
        visible: view.showCloseButton
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: 8
        z: 3
        contentItem: VeskaIcon { name: "close"; color: Theme.textSecondary }
        Accessible.name: "Đóng"
        onClicked: view.dismiss()
    }
}
