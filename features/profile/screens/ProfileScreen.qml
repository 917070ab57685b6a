import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Profile

// The own profile in three modes: the hub on "/profile", the settings page
// ("/settings/profile", embeddedInSettings and standalonePage) and the pane
// of the desktop settings dashboard (embeddedInSettings alone).
Rectangle {
    id: screen
    objectName: "profileScreen"

    property bool embeddedInSettings: false
    property bool standalonePage: false
    readonly property bool hub: !embeddedInSettings
    readonly property bool pane: embeddedInSettings && !standalonePage
    readonly property OwnProfileController controller: controller

    color: pane ? "transparent" : Theme.background

    OwnProfileController {
        id: controller
        languageCode: L10n.languageCode
        onLoggedOut: {
            progress.close()
            AppRouter.go("/login")
        }
        onLogoutFailed: message => {
            progress.close()
            SnackBar.show(screen, message, 4000)
        }
    }

    function showEditProfileDialog(displayName) {
        editDialog.displayName = displayName
        editDialog.open()
    }
    function showAvatarPickerOptions() {
        editDialog.avatarSheet.open()
    }

    EditProfileDialog {
        id: editDialog
        userId: controller.userId
        contactInfo: controller.loaded
        host: screen
        onSaved: controller.load()
    }
    MatrixServerAccountSheet {
        id: accountSheet
        languageCode: L10n.languageCode
    }
    ProfileLogoutDialog {
        id: logoutDialog
        texts: controller.texts
        question: controller.logoutQuestion
        onAccepted: {
            progress.open()
            controller.logout()
        }
    }
    Popup {
        id: progress
        objectName: "profileLogoutProgress"
        parent: Overlay.overlay
        anchors.centerIn: parent
        modal: true
        closePolicy: Popup.NoAutoClose
        background: null
        BusyIndicator { running: progress.visible }
    }

    // The hub's bar in the app-bar colour.
    Rectangle {
        id: hubBar
        objectName: "profileHubBar"
        visible: screen.hub
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        height: visible ? 60 : 0
        color: Theme.appBarBackground

        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 16
            anchors.rightMargin: 16
            anchors.topMargin: 8
            anchors.bottomMargin: 8
            spacing: 8
            ToolButton {
                objectName: "profileHubBack"
                visible: AppRouter.depth > 0 && AppRouter.canPop()
                Layout.preferredWidth: 44
                contentItem: VeskaIcon { name: "arrow_back"; color: "white" }
                onClicked: AppRouter.pop()
                HoverTip { shown: parent.hovered; text: "Quay lại" }
            }
            Item {
                visible: !(AppRouter.depth > 0 && AppRouter.canPop())
                Layout.preferredWidth: 44
            }
            Text {
                objectName: "profileHubTitle"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: controller.texts.title
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: "white"
                font.family: Theme.fontFamily
                font.pixelSize: 18
                font.bold: true
            }
            Rectangle {
                objectName: "profileHubAi"
                implicitWidth: aiRow.implicitWidth + 16
                implicitHeight: 30
                radius: 15
                gradient: Gradient {
                    orientation: Gradient.Horizontal
                    GradientStop { position: 0; color: "#8B5CF6" }
                    GradientStop { position: 1; color: "#3B82F6" }
                }
                Row {
                    id: aiRow
                    anchors.centerIn: parent
                    spacing: 4
                    VeskaIcon { width: 16; height: 16; name: "auto_awesome"; color: "white" }
                    Text {
                        text: "AI"
                        color: "white"
                        font.family: Theme.fontFamily
                        font.pixelSize: 13
                        font.bold: true
                    }
                }
                TapHandler { onTapped: AppRouter.push("/ai") }
            }
            ToolButton {
                objectName: "profileHubSettings"
                contentItem: VeskaIcon { name: "settings"; color: "white" }
                onClicked: AppRouter.push("/settings")
                HoverTip { shown: parent.hovered; text: "Cài đặt hệ thống" }
            }
        }
    }

    // The settings page's own bar: its back arrow leads to the settings without a page to go back to.
    Rectangle {
        id: pageBar
        objectName: "profilePageBar"
        visible: screen.embeddedInSettings && screen.standalonePage
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        height: visible ? 56 : 0
        color: Theme.surface

        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 4
            anchors.rightMargin: 8
            spacing: 4
            ToolButton {
                objectName: "profilePageBack"
                contentItem: VeskaIcon { name: "arrow_back"; color: Theme.textPrimary }
                onClicked: AppRouter.canPop() ? AppRouter.pop() : AppRouter.go("/settings")
            }
            Text {
                Layout.fillWidth: true
                text: "Thông tin cá nhân & Tên hiển thị"
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: Theme.textPrimary
                font.family: Theme.fontFamily
                font.pixelSize: 17
                font.bold: true
            }
            VeskaButton {
                objectName: "profilePageEdit"
                variant: VeskaButton.Text
                implicitHeight: 40
                leftPadding: 12
                rightPadding: 12
                iconName: "edit"
                text: "Đổi tên & Sửa"
                pressedAction: () => screen.showEditProfileDialog(controller.displayName)
            }
        }
    }

    // The dashboard pane's band above the body.
    Rectangle {
        id: paneHeader
        objectName: "profilePaneHeader"
        visible: screen.pane
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        height: visible ? paneRow.implicitHeight + 32 : 0
        color: "transparent"
        Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 1; color: Theme.border }

        RowLayout {
            id: paneRow
            anchors.fill: parent
            anchors.margins: 16
            spacing: 12
            Rectangle {
                Layout.preferredWidth: 44
                Layout.preferredHeight: 44
                radius: 12
                color: Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, 0.12)
                VeskaIcon { anchors.centerIn: parent; width: 24; height: 24; name: "contact_page_outlined"; color: Theme.primary }
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                Text {
                    Layout.fillWidth: true
                    text: "Thông tin cá nhân & Tên hiển thị"
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: Theme.textPrimary
                    font.family: Theme.fontFamily
                    font.pixelSize: 18
                    font.bold: true
                }
                Text {
                    Layout.fillWidth: true
                    text: "Quản lý Tên hiển thị trên Matrix, ảnh đại diện, đa số điện thoại, đa email & địa chỉ"
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: Theme.textSecondary
                    font.family: Theme.fontFamily
                    font.pixelSize: 13
                }
            }
            VeskaButton {
                objectName: "profilePaneEdit"
                implicitHeight: 44
                iconName: "edit"
                text: "Đổi tên hiển thị & Sửa hồ sơ"
                pressedAction: () => screen.showEditProfileDialog(controller.displayName)
            }
        }
    }

    Flickable {
        id: body
        objectName: "profileBody"
        anchors.top: hubBar.visible ? hubBar.bottom : pageBar.visible ? pageBar.bottom : paneHeader.visible ? paneHeader.bottom : parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: bottomNav.top
        clip: true
        contentHeight: column.implicitHeight + 40
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: column
            x: (body.width - width) / 2
            width: Math.min(body.width, 840)
            spacing: 0

            ProfileHeader {
                Layout.fillWidth: true
                controller: controller
                onAvatarTapped: screen.showAvatarPickerOptions()
                onNameTapped: screen.showEditProfileDialog(controller.displayName)
            }

            RowLayout {
                Layout.fillWidth: true
                Layout.leftMargin: 16
                Layout.rightMargin: 16
                Layout.topMargin: 16
                spacing: 8
                VeskaButton {
                    objectName: "profileEditButton"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    implicitHeight: 44
                    leftPadding: 8
                    rightPadding: 8
                    variant: VeskaButton.Secondary
                    iconName: column.width >= 560 ? "edit" : ""
                    font.pixelSize: 13
                    text: "Đổi tên & Hồ sơ"
                    pressedAction: () => screen.showEditProfileDialog(controller.displayName)
                }
                VeskaButton {
                    objectName: "profileWallButton"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    implicitHeight: 44
                    leftPadding: 8
                    rightPadding: 8
                    variant: VeskaButton.Outline
                    iconName: column.width >= 560 ? "dynamic_feed" : ""
                    font.pixelSize: 13
                    text: "Tường nhà"
                    pressedAction: controller.userId !== "" ? () => AppRouter.push(controller.wallRoute) : null
                }
                VeskaButton {
                    objectName: "profileQrButton"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    implicitHeight: 44
                    leftPadding: 8
                    rightPadding: 8
                    variant: VeskaButton.Outline
                    iconName: column.width >= 560 ? "qr_code" : ""
                    font.pixelSize: 13
                    text: controller.texts.qrButton
                    pressedAction: () => AppRouter.push("/profile/qr-code")
                }
            }

            VeskaButton {
                objectName: "profileActivityStatusButton"
                Layout.fillWidth: true
                Layout.leftMargin: 16
                Layout.rightMargin: 16
                Layout.topMargin: 8
                implicitHeight: 44
                variant: VeskaButton.Outline
                iconName: "schedule"
                font.pixelSize: 13
                text: L10n.activityStatus
                pressedAction: () => AppRouter.push("/activity-status")
            }

            ContactSummaryCard {
                Layout.fillWidth: true
                Layout.leftMargin: 16
                Layout.rightMargin: 16
                Layout.topMargin: 16
                displayName: controller.displayName
                userId: controller.userId
                loaded: controller.loaded
                onEditRequested: name => screen.showEditProfileDialog(name)
            }

            MatrixServerCard {
                visible: screen.embeddedInSettings
                Layout.fillWidth: true
                Layout.leftMargin: 16
                Layout.rightMargin: 16
                Layout.topMargin: 16
                displayName: controller.displayName
                userId: controller.userId
                loaded: controller.loaded
                languageCode: L10n.languageCode
            }

            ProfileQuickSettings {
                visible: screen.hub
                Layout.fillWidth: true
                Layout.topMargin: 16
                texts: controller.texts
                onAccountRequested: accountSheet.show(controller.displayName, controller.userId, controller.loaded)
            }

            Rectangle {
                objectName: "profileLogoutTile"
                visible: screen.hub
                Layout.fillWidth: true
                Layout.leftMargin: 16
                Layout.rightMargin: 16
                Layout.topMargin: 24
                Layout.bottomMargin: 48
                implicitHeight: logoutRow.implicitHeight + 28
                radius: 16
                color: Qt.rgba(0xEF / 255, 0x44 / 255, 0x44 / 255, 0.08)
                border.color: Qt.rgba(0xEF / 255, 0x44 / 255, 0x44 / 255, 0.3)
                RowLayout {
                    id: logoutRow
                    anchors.fill: parent
                    anchors.margins: 14
                    spacing: 14
                    VeskaIcon { width: 22; height: 22; name: "logout"; color: "#EF4444" }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 2
                        Text {
                            Layout.fillWidth: true
                            text: controller.texts.logoutTitle
                            textFormat: Text.PlainText
                            color: "#EF4444"
                            font.family: Theme.fontFamily
                            font.pixelSize: 15
                            font.bold: true
                        }
                        Text {
                            Layout.fillWidth: true
                            text: "Đăng xuất an toàn khỏi Tessaly@Orvex"
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            color: Theme.textSecondary
                            font.family: Theme.fontFamily
                            font.pixelSize: 12
                        }
                    }
                    VeskaIcon { width: 20; height: 20; name: "chevron_right"; color: "#EF4444" }
                }
                TapHandler { onTapped: logoutDialog.open() }
            }
        }
    }

    // The home feature's bar, by its address: features do not link each
    // other. Made only in the narrow hub.
    Loader {
        id: bottomNav
        objectName: "profileBottomNav"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: active ? 60 : 0
        active: screen.hub && Window.width < 768
        function load() {
            if (active && !item)
                setSource("qrc:/qt/qml/Tessaly/Home/navigation/VeskaBottomNav.qml", {currentIndex: 4})
        }
        onActiveChanged: load()
        Component.onCompleted: load()
        Connections {
            target: bottomNav.item
            function onTap(index) { bottomNav.item.goToTab(index) }
        }
        onLoaded: item.visible = Qt.binding(() => bottomNav.active)
    }
}
