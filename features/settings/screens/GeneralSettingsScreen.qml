import QtQuick
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets

// "Cài đặt chung": a short menu to the language, appearance and
// notification pages; the value texts are fixed labels.
Item {
    id: screen
    objectName: "generalSettingsScreen"

    Rectangle {
        anchors.fill: parent
        color: Theme.background
    }

    VeskaAppBar {
        id: bar
        width: parent.width
        title: L10n.generalSettings
    }

    ColumnLayout {
        anchors.top: bar.bottom
        anchors.topMargin: 16
        width: parent.width
        spacing: 8

        Text {
            Layout.leftMargin: 16
            text: L10n.customization
            textFormat: Text.PlainText
            color: Theme.accentText
            font.family: Theme.fontFamily
            font.pixelSize: 14
            font.bold: true
        }
        Rectangle {
            Layout.fillWidth: true
            implicitHeight: rows.implicitHeight
            color: Theme.surface
            Rectangle { width: parent.width; height: 1; color: Theme.border }
            Rectangle { width: parent.width; height: 1; y: parent.height - 1; color: Theme.border }
            ColumnLayout {
                id: rows
                width: parent.width
                spacing: 0
                SettingsPageRow {
                    objectName: "generalLanguage"
                    iconName: "language"
                    title: L10n.language
                    value: L10n.language
                    onClicked: AppRouter.push("/settings/language")
                }
                SettingsPageRow {
                    objectName: "generalTheme"
                    iconName: "palette"
                    title: L10n.theme
                    value: L10n.systemTheme
                    onClicked: AppRouter.push("/settings/appearance")
                }
                SettingsPageRow {
                    objectName: "generalNotifications"
                    iconName: "notifications_active"
                    title: L10n.notifications
                    value: L10n.generalOn
                    onClicked: AppRouter.push("/settings/notifications")
                }
            }
        }
    }
}
