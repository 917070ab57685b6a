import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets

// The contacts screen's bar: the title, the "AI" chip, the friends, the call
// history, colleague birthdays and adding a friend.
Rectangle {
    id: bar
    objectName: "contactsHeader"

    property string title

    implicitHeight: 56
    color: Theme.appBarBackground

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 8
        spacing: 8

        Text {
            objectName: "contactsTitle"
            text: bar.title
            textFormat: Text.PlainText
            color: Theme.appBarForeground
            font: Theme.titleLarge
        }
        Rectangle {
            objectName: "contactsAiChip"
            Layout.preferredHeight: 28
            Layout.preferredWidth: chipRow.implicitWidth + 20
            radius: 14
            // On the app bar, which the light theme fills with the accent.
            color: Qt.alpha(Theme.appBarForeground, 0.16)
            Row {
                id: chipRow
                anchors.centerIn: parent
                spacing: 4
                VeskaIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 16
                    height: 16
                    name: "auto_awesome"
                    color: Theme.appBarForeground
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "AI"
                    color: Theme.appBarForeground
                    font: Theme.labelLarge
                }
            }
            TapHandler {
                onTapped: AppRouter.push("/ai")
            }
        }
        Item { Layout.fillWidth: true }
        ToolButton {
            objectName: "contactsFriends"
            contentItem: VeskaIcon { name: "group"; color: Theme.appBarForeground }
            onClicked: AppRouter.push("/friends")
            HoverTip { shown: parent.hovered; text: L10n.friends }
        }
        ToolButton {
            objectName: "contactsCallHistory"
            contentItem: VeskaIcon { name: "history"; color: Theme.appBarForeground }
            onClicked: AppRouter.push("/calls/history")
            HoverTip { shown: parent.hovered; text: L10n.callHistory }
        }
        ToolButton {
            objectName: "contacts_birthdays_button"
            contentItem: VeskaIcon { name: "cake"; color: Theme.appBarForeground }
            onClicked: AppRouter.push("/ai/birthdays")
            HoverTip { shown: parent.hovered; text: "Sinh nhật đồng nghiệp" }
        }
        ToolButton {
            objectName: "contactsAddFriend"
            contentItem: VeskaIcon { name: "person_add"; color: Theme.appBarForeground }
            onClicked: AppRouter.push("/add-friend")
            HoverTip { shown: parent.hovered; text: "Thêm bạn mới" }
        }
    }
}
