import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Settings
import Tessaly.Widgets

// "Quyền riêng tư": consents, the encryption and device pages, read receipts,
// the birthday's visibility and the account's deletion.
Item {
    id: screen
    objectName: "privacySettingsScreen"

    readonly property bool sendReceipts: controller.readReceipts.enabled

    PrivacySettingsController {
        id: controller
        objectName: "privacySettingsController"
        view: screen
        onBirthdayChoiceFailed: SnackBar.showTone(screen, L10n.birthdayChoiceFailed, 4000, "error")
    }

    Component.onCompleted: Qt.callLater(controller.readReceipts.load)

    Rectangle {
        anchors.fill: parent
        color: Theme.background
    }

    VeskaAppBar {
        id: bar
        anchors { left: parent.left; right: parent.right; top: parent.top }
        title: L10n.privacy
    }

    Flickable {
        id: list
        anchors { left: parent.left; right: parent.right; top: bar.bottom; bottom: parent.bottom }
        contentHeight: column.implicitHeight + 32
        clip: true
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: column
            width: Math.min(list.width - 32, 680)
            x: (list.width - width) / 2
            y: 16
            spacing: 20

            PreferenceSection {
                caption: L10n.policiesDataAgreements
                SettingsEntryRow {
                    objectName: "privacyConsents"
                    glyph: "gavel"
                    title: L10n.manageAgreementsConsents
                    subtitle: L10n.manageAgreementsConsentsSubtitle
                    opens: true
                    onClicked: AppRouter.push("/settings/data-consents")
                }
            }

            PreferenceSection {
                caption: L10n.securityE2eeEncryption
                Repeater {
                    model: [
                        { name: "privacyRecoveryKey", icon: "key", title: L10n.restoreEncryptedMessages,
                          subtitle: L10n.restoreEncryptedMessagesSubtitle, route: "/recovery-key-restore" },
                        { name: "privacyDeviceVerification", icon: "devices", title: L10n.crossDeviceVerificationEmoji,
                          subtitle: L10n.crossDeviceVerificationEmojiSubtitle, route: "/device-verification" },
                        { name: "privacyE2eeSetup", icon: "enhanced_encryption", title: L10n.setUpE2eeBackup,
                          subtitle: "", route: "/e2ee-setup" },
                        { name: "privacySessions", icon: "phonelink_lock", title: L10n.loginSessionManagement,
                          subtitle: "", route: "/sessions" },
                        { name: "privacyBlockedUsers", icon: "block", title: L10n.blockedUsers,
                          subtitle: "", route: "/blocked-users" }
                    ]
                    delegate: SettingsEntryRow {
                        required property var modelData
                        objectName: modelData.name
                        glyph: modelData.icon
                        title: modelData.title
                        subtitle: modelData.subtitle
                        opens: true
                        onClicked: AppRouter.push(modelData.route)
                    }
                }
            }

            PreferenceSection {
                caption: L10n.readReceipts
                PreferenceSwitchRow {
                    objectName: "privacyReadReceipts"
                    enabled: controller.readReceipts.loaded
                    title: L10n.sendReadReceipts
                    subtitle: screen.sendReceipts ? L10n.readReceiptsOnHint : L10n.readReceiptsOffHint
                    value: screen.sendReceipts
                    onSwitched: on => controller.readReceipts.setEnabled(on)
                }
            }

            PreferenceSection {
                caption: L10n.birthdayVisibility
                PreferenceSwitchRow {
                    objectName: "privacyBirthday"
                    enabled: !controller.birthdaySaving
                    title: L10n.showMyBirthday
                    subtitle: controller.showBirthday ? L10n.birthdayShownHint : L10n.birthdayHiddenHint
                    value: controller.showBirthday
                    onSwitched: on => controller.setShowMyBirthday(on)
                }
            }

            PreferenceSection {
                caption: L10n.personalInfo
                SettingsEntryRow {
                    objectName: "privacyAiAssistant"
                    glyph: "auto_awesome"
                    title: L10n.aiAssistantReady
                    trailingText: L10n.privacyOn
                }
                SettingsEntryRow {
                    objectName: "privacyEdit"
                    glyph: "edit"
                    title: L10n.edit
                    trailingText: L10n.everyone
                }
            }

            PreferenceSection {
                caption: L10n.accountDataManagement
                SettingsEntryRow {
                    objectName: "privacyDeleteAccount"
                    glyph: "delete_forever"
                    danger: true
                    title: L10n.deleteAccountPermanently
                    subtitle: L10n.accountDataManagementSubtitle
                    opens: true
                    onClicked: AppRouter.push("/settings/delete-account")
                }
            }
        }
    }
}
