import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Settings
import Tessaly.Widgets

// The settings hub: the account, five groups of entries that open the
// settings pages by their routes, the developer options, the logout and the
// version. Its values come from its controller; it keeps none of its own.
Item {
    id: hub
    objectName: "settingsScreen"

    SettingsHubController {
        id: controller
        objectName: "settingsHubController"
    }

    // The frame's views are loaded by their addresses, since the frame lies above this feature.
    function openFrameView(url, method) {
        const component = Qt.createComponent(url)
        if (component.status !== Component.Ready)
            return
        const view = component.createObject(hub)
        if (view.closed)
            view.closed.connect(() => view.destroy())
        view[method](hub)
        if (!view.closed)
            view.destroy()
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.background
    }

    VeskaAppBar {
        id: bar
        width: parent.width
        title: L10n.settings
    }

    Flickable {
        id: scroller
        objectName: "hubScroller"
        anchors.top: bar.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        contentHeight: column.implicitHeight + 48
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: column
            width: Math.min(760, scroller.width - 32)
            x: (scroller.width - width) / 2
            y: 16
            spacing: 8

            HubAccountHeader {
                controller: controller
            }

            HubGroup {
                caption: L10n.accountEcosystemSection
                HubEntry {
                    objectName: "hubEntry_profile"
                    iconName: "person"
                    title: L10n.profileDisplayName
                    subtitle: L10n.profileDisplayNameSubtitle
                    onClicked: AppRouter.push("/settings/profile")
                }
                HubEntry {
                    objectName: "hubEntry_switchAccount"
                    iconName: "switch_account"
                    title: L10n.switchAddAccount
                    subtitle: L10n.switchAddAccountSubtitle
                    onClicked: hub.openFrameView("qrc:/qt/qml/Tessaly/Home/navigation/AccountSwitcherOpener.qml",
                                                 "show")
                }
            }

            HubGroup {
                caption: L10n.appearanceUtilitiesSection
                HubRouteEntry {
                    key: "general"
                    iconName: "tune"
                    path: "/settings/general"
                    labelKey: "generalSettings"
                }
                HubRouteEntry {
                    key: "appearance"
                    iconName: "palette"
                    path: "/settings/appearance"
                    labelKey: "appearanceThemes"
                }
                HubRouteEntry {
                    key: "language"
                    iconName: "language"
                    path: "/settings/language"
                    labelKey: "languageEntry"
                }
                HubRouteEntry { key: "preferences"; iconName: "settings_outlined"; path: "/settings/preferences" }
                HubRouteEntry {
                    key: "notifications"
                    iconName: "notifications_active"
                    path: "/settings/notifications"
                    labelKey: "notificationsSounds"
                }
                HubRouteEntry { key: "aiHub"; iconName: "auto_awesome"; path: "/ai/hub" }
                HubRouteEntry {
                    key: "aiPreferences"
                    iconName: "magic_wand"
                    path: "/settings/ai-preferences"
                    labelKey: "aiAssistantAutomation"
                }
                HubRouteEntry {
                    key: "translation"
                    iconName: "subtitles"
                    path: "/settings/translation"
                    labelKey: "autoTranslation"
                }
                HubRouteEntry {
                    key: "widget"
                    iconName: "dynamic_feed"
                    path: "/settings/widget"
                    labelKey: "widgetSetup"
                }
                HubEntry {
                    objectName: "hubEntry_shortcuts"
                    iconName: "menu"
                    title: L10n.keyboardShortcuts
                    subtitle: L10n.keyboardShortcutsSubtitle
                    onClicked: hub.openFrameView("qrc:/qt/qml/Tessaly/Home/frame/KeyboardShortcutsHelpDialog.qml",
                                                 "show")
                }
            }

            HubGroup {
                caption: L10n.securityPrivacySection
                HubRouteEntry {
                    key: "dataConsents"
                    iconName: "gavel"
                    path: "/settings/data-consents"
                    labelKey: "agreementsDataPolicies"
                }
                HubRouteEntry {
                    key: "privacy"
                    iconName: "enhanced_encryption"
                    path: "/settings/privacy"
                    labelKey: "e2eeSecurityKeys"
                }
                HubRouteEntry {
                    key: "sessions"
                    iconName: "devices"
                    path: "/sessions"
                    labelKey: "sessionsLoginDevices"
                }
                HubRouteEntry { key: "loginHistory"; iconName: "history"; path: "/settings/login-history" }
                HubRouteEntry {
                    key: "verification"
                    iconName: "verified_user"
                    path: "/security/device-verification"
                    labelKey: "crossDeviceVerificationSas"
                }
                HubRouteEntry {
                    key: "socialPrivacy"
                    iconName: "shield"
                    path: "/settings/social-privacy"
                    labelKey: "socialFeedPrivacy"
                }
                HubRouteEntry { key: "changePassword"; iconName: "lock_reset"; path: "/settings/change-password" }
                HubRouteEntry {
                    key: "deleteAccount"; iconName: "delete_forever"; path: "/settings/delete-account"
                    labelKey: "deleteAccountData"; iconColor: Theme.error
                }
            }

            HubGroup {
                caption: L10n.dataStorageSection
                HubRouteEntry {
                    key: "storage"
                    iconName: "folder_open"
                    path: "/settings/storage"
                    labelKey: "storageManagement"
                }
                HubRouteEntry {
                    key: "mediaUpload"
                    iconName: "image"
                    path: "/settings/media-upload"
                    labelKey: "mediaUploadPreferences"
                }
                HubRouteEntry {
                    key: "backup"
                    iconName: "key"
                    path: "/settings/backup"
                    labelKey: "dataBackupRecovery"
                }
            }

            HubGroup {
                caption: L10n.aboutSupportSection
                HubEntry {
                    objectName: "hubEntry_about"
                    iconName: "info_outline"
                    title: L10n.aboutApplication
                    subtitle: controller.aboutSubtitle
                    pills: controller.newReleaseKnown ? [{text: "BẢN MỚI", color: "#EF4444"}] : []
                    onClicked: AppRouter.push("/settings/about")
                }
                HubRouteEntry {
                    key: "help"
                    iconName: "help_outline"
                    path: "/settings/help"
                    labelKey: "helpFeedback"
                }
            }

            HubDeveloperGroup {
                controller: controller
                messageContext: hub
                onLogsRequested: logsSheet.open()
            }

            Rectangle {
                Layout.fillWidth: true
                Layout.topMargin: 16
                implicitHeight: logoutEntry.implicitHeight
                radius: 16
                color: Qt.rgba(0.94, 0.27, 0.27, 0.08)
                border.color: Qt.rgba(0.94, 0.27, 0.27, 0.25)
                HubEntry {
                    id: logoutEntry
                    objectName: "hubEntry_logout"
                    width: parent.width
                    iconName: "logout"
                    iconColor: Theme.error
                    titleColor: Theme.error
                    chevronColor: Theme.error
                    title: "Đăng xuất tài khoản"
                    subtitle: "Đăng xuất khỏi thiết bị này an toàn"
                    onClicked: logoutFlow.start()
                }
            }

            Text {
                objectName: "hubFooter"
                Layout.fillWidth: true
                Layout.topMargin: 16
                horizontalAlignment: Text.AlignHCenter
                text: "Tessaly@Orvex • v1.0.1 (Build #129)"
                color: Theme.textTertiary
                font.family: Theme.fontFamily
                font.pixelSize: 11
            }
        }
    }

    HubLogoutFlow {
        id: logoutFlow
        controller: controller
    }

    DebugLogsSheet {
        id: logsSheet
        objectName: "hubLogsSheet"
    }
}
