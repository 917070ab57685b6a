import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets

// The wall's bar: its avatar, name and audience, then the invite, settings,
// chat, notifications and refresh buttons.
Rectangle {
    id: bar

    // GroupWallController.
    required property var wall
    property Item notificationsAnchor: bell
    readonly property alias navigation: navigation

    signal backRequested()
    signal inviteRequested()
    signal settingsRequested()
    signal chatRequested()
    signal notificationsRequested(Item button)

    implicitHeight: 60
    color: Theme.isDark ? "#1C2E24" : "white"

    AppBarNavigation {
        id: navigation
        item: bar
    }
    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: 0.5
        color: Theme.border
    }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 4
        anchors.rightMargin: 4
        spacing: 0

        GroupWallIconButton {
            objectName: "wallBack"
            visible: navigation.canGoBack
            iconName: "arrow_back"
            onClicked: bar.backRequested()
        }
        VeskaAvatar {
            objectName: "wallBarAvatar"
            Layout.leftMargin: 4
            size: 34
            avatarUrl: bar.wall.avatarUrl
            name: bar.wall.displayName
        }
        ColumnLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 8
            spacing: 0
            Text {
                objectName: "wallBarTitle"
                Layout.fillWidth: true
                text: bar.wall.texts.titlePrefix + bar.wall.displayName
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                color: Theme.textPrimary
                font.family: Theme.fontFamily
                font.pixelSize: 15
                font.bold: true
            }
            Text {
                objectName: "wallBarAudience"
                Layout.fillWidth: true
                text: bar.wall.audienceLine
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: Theme.textSecondary
                font.family: Theme.fontFamily
                font.pixelSize: 12
            }
        }
        GroupWallIconButton {
            objectName: "wallInviteButton"
            visible: bar.wall.canManage
            iconName: "person_add"
            tip: bar.wall.texts.inviteTooltip
            onClicked: bar.inviteRequested()
        }
        GroupWallIconButton {
            objectName: "wallSettingsButton"
            visible: bar.wall.canManage
            iconName: "settings"
            tip: bar.wall.texts.settingsTooltip
            onClicked: bar.settingsRequested()
        }
        GroupWallIconButton {
            objectName: "wallChatButton"
            visible: !bar.wall.pageMode
            iconName: "forum"
            tip: bar.wall.texts[bar.wall.openedFromChat ? "chatBackTooltip" : "chatOpenTooltip"]
            onClicked: bar.chatRequested()
        }
        GroupWallIconButton {
            id: bell
            objectName: "wallNotificationsButton"
            iconName: "notifications_active"
            tip: bar.wall.texts.notificationsTooltip
            onClicked: bar.notificationsRequested(bell)
            Rectangle {
                objectName: "wallNotificationsBadge"
                visible: bar.wall.notificationBadge !== ""
                // Over the icon, which the button adds after its own children.
                z: 1
                anchors.right: parent.right
                anchors.top: parent.top
                anchors.rightMargin: 4
                anchors.topMargin: 4
                width: Math.max(16, badgeText.implicitWidth + 8)
                height: 16
                radius: 8
                color: "#EF4444"
                Text {
                    id: badgeText
                    objectName: "wallNotificationsBadgeText"
                    anchors.centerIn: parent
                    text: bar.wall.notificationBadge
                    textFormat: Text.PlainText
                    color: "white"
                    font.family: Theme.fontFamily
                    font.pixelSize: 10
                    font.bold: true
                }
            }
        }
        GroupWallIconButton {
            objectName: "wallRefreshButton"
            enabled: !bar.wall.refreshing
            iconName: bar.wall.refreshing ? "" : "refresh"
            tip: bar.wall.texts.refreshTooltip
            onClicked: bar.wall.refresh()
            BusyIndicator {
                objectName: "wallRefreshSpinner"
                anchors.centerIn: parent
                width: 18
                height: 18
                visible: bar.wall.refreshing
                running: visible
            }
        }
    }
}
