import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Home
import Tessaly.Widgets

// The frame's settings: a searchable menu on the left, the chosen entry's
// screen on the right, and the logout at the bottom of the menu.
Item {
    id: dashboard
    objectName: "settingsDashboard"

    required property DesktopFrameController controller

    signal accountSwitcherRequested()

    // The field starts empty when the section is shown again, so the menu
    // must not stay filtered by words no longer shown.
    Component.onDestruction: controller.setSettingsSearchText("")

    // The screen each entry opens.
    readonly property var screens: ({
        profile: "ProfileScreen",
        general: "GeneralSettingsScreen",
        appearance: "AppearanceSettingsScreen",
        themeStore: "ThemeStoreScreen",
        language: "LanguageSettingsScreen",
        translation: "TranslationSettingsScreen",
        shortcuts: "KeyboardShortcutsView",
        preferences: "PreferencesSettingsScreen",
        widget: "WidgetSetupScreen",
        notifications: "NotificationSettingsScreen",
        aiPreferences: "AIConfigScreen",
        privacy: "PrivacySettingsScreen",
        sessions: "SessionManagementScreen",
        loginHistory: "LoginHistoryScreen",
        socialPrivacy: "SocialPrivacyScreen",
        changePassword: "ChangePasswordScreen",
        storage: "StorageManagementScreen",
        backup: "BackupRestoreScreen",
        about: "AboutAppScreen",
        help: "HelpSupportScreen",
        logs: "DebugLogsScreen"
    })

    Rectangle {
        id: menu
        objectName: "settingsMenu"
        width: 320
        height: parent.height
        color: Theme.surface

        ColumnLayout {
            anchors.fill: parent
            anchors.margins: 16
            spacing: 12

            RowLayout {
                spacing: 10
                Text {
                    text: "⚙"
                    color: Theme.accentText
                    font.pixelSize: 24
                }
                ColumnLayout {
                    spacing: 2
                    Text {
                        objectName: "settingsMenuTitle"
                        text: SettingsDashboardMenu.text("title", L10n.languageCode)
                        textFormat: Text.PlainText
                        color: Theme.textPrimary
                        font: Theme.titleMedium
                    }
                    Text {
                        text: SettingsDashboardMenu.text("subtitle", L10n.languageCode)
                        textFormat: Text.PlainText
                        color: Theme.textSecondary
                        font: Theme.bodySmall
                    }
                }
            }

            TextField {
                id: search
                objectName: "settingsSearchField"
                Layout.fillWidth: true
                placeholderText: SettingsDashboardMenu.text("search", L10n.languageCode)
                PlainPlaceholder { field: search }
                onTextEdited: dashboard.controller.setSettingsSearchText(text)
            }

            ListView {
                objectName: "settingsMenuList"
                Layout.fillWidth: true
                Layout.fillHeight: true
                clip: true
                model: SettingsDashboardMenu.rows(dashboard.controller.settingsQuery, L10n.languageCode)
                delegate: Loader {
                    id: row
                    required property var modelData
                    width: ListView.view.width
                    sourceComponent: modelData.kind === "header" ? header : entry

                    Component {
                        id: header
                        Text {
                            objectName: "settingsGroupHeader"
                            topPadding: 12
                            bottomPadding: 4
                            text: row.modelData.title
                            textFormat: Text.PlainText
                            color: Theme.textTertiary
                            font: Theme.labelSmall
                        }
                    }
                    Component {
                        id: entry
                        ItemDelegate {
                            id: entryItem
                            readonly property bool selected: row.modelData.tab === dashboard.controller.selectedSettingsTab
                            objectName: "settingsEntry_" + row.modelData.tab
                            width: row.width
                            onClicked: {
                                if (row.modelData.tab === SettingsDashboardMenu.accountSwitchEntry())
                                    dashboard.accountSwitcherRequested()
                                else
                                    dashboard.controller.selectedSettingsTab = row.modelData.tab
                            }
                            contentItem: RowLayout {
                                spacing: 10
                                VeskaIcon {
                                    Layout.preferredWidth: 20
                                    Layout.preferredHeight: 20
                                    name: row.modelData.icon
                                    color: entryItem.selected ? Theme.primary
                                         : row.modelData.tab === "aiPreferences" ? "#8B5CF6" : Theme.textSecondary
                                }
                                ColumnLayout {
                                    Layout.fillWidth: true
                                    spacing: 1
                                    Text {
                                        Layout.fillWidth: true
                                        text: row.modelData.title
                                        textFormat: Text.PlainText
                                        elide: Text.ElideRight
                                        color: entryItem.selected ? Theme.accentText : Theme.textPrimary
                                        font.family: Theme.fontFamily
                                        font.pixelSize: 14
                                        font.bold: entryItem.selected
                                    }
                                    Text {
                                        Layout.fillWidth: true
                                        text: row.modelData.subtitle
                                        textFormat: Text.PlainText
                                        elide: Text.ElideRight
                                        color: Theme.textSecondary
                                        font: Theme.bodySmall
                                    }
                                }
                                Text {
                                    visible: entryItem.selected
                                    text: "›"
                                    color: Theme.accentText
                                    font.pixelSize: 18
                                }
                            }
                        }
                    }
                }
            }

            ItemDelegate {
                objectName: "settingsLogoutEntry"
                Layout.fillWidth: true
                onClicked: logoutDialog.open()
                contentItem: Text {
                    text: SettingsDashboardMenu.text("logout", L10n.languageCode)
                    textFormat: Text.PlainText
                    color: Theme.error
                    font.family: Theme.fontFamily
                    font.pixelSize: 14
                    font.bold: true
                }
            }
        }
    }

    Loader {
        objectName: "settingsScreenSlot"
        x: menu.width
        width: parent.width - menu.width
        height: parent.height
        sourceComponent: dashboard.controller.selectedSettingsTab === "shortcuts" ? shortcutsView
                         : dashboard.builtScreen !== "" ? builtView : unavailable
    }

    // The chosen entry's screen where this version has it.
    readonly property string builtScreen: AppRouter.builtScreenUrl(screens[controller.selectedSettingsTab] || "")

    Component {
        id: shortcutsView
        KeyboardShortcutsView {
            showClose: false
        }
    }
    // What an entry's screen is given besides its address.
    readonly property var screenProperties: ({
        profile: {embeddedInSettings: true, standalonePage: false}
    })

    Component {
        id: builtView
        Loader {
            id: screenLoader
            function load() {
                setSource(dashboard.builtScreen, dashboard.screenProperties[dashboard.controller.selectedSettingsTab] || {})
            }
            Component.onCompleted: load()
            Connections {
                target: dashboard
                function onBuiltScreenChanged() { screenLoader.load() }
            }
        }
    }
    Component {
        id: unavailable
        ScreenUnavailablePage {
            screen: dashboard.screens[dashboard.controller.selectedSettingsTab] || ""
        }
    }

    LogoutConfirmDialog {
        id: logoutDialog
        userId: dashboard.controller.currentUserId
        onAccepted: dashboard.controller.logout()
    }
}
