import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets

// The room's notification level; choosing an entry closes the dialog and acts.
Popup {
    id: dialog

    // 0 notify, 1 mentions only, 2 don't notify.
    signal levelChosen(int level)
    signal settingsRequested()

    readonly property var entries: [
        {icon: "notifications_active", label: "Bật thông báo", level: 0},
        {icon: "alternate_email", label: "Chỉ thông báo khi được nhắc", level: 1},
        {icon: "notifications_off", label: "Tắt đến khi bật lại", level: 2}
    ]

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(parent ? parent.width - 48 : 360, 380)
    modal: true
    focus: true
    padding: 12
    background: Rectangle { radius: 16; color: Theme.surface }

    component Entry: ItemDelegate {
        id: entry
        property string iconName
        Layout.fillWidth: true
        contentItem: RowLayout {
            spacing: 12
            VeskaIcon {
                Layout.preferredWidth: 20
                Layout.preferredHeight: 20
                name: entry.iconName
                color: Theme.textSecondary
            }
            Text {
                Layout.fillWidth: true
                text: entry.text
                textFormat: Text.PlainText
                color: Theme.textPrimary
                font: Theme.bodyMedium
            }
        }
    }

    contentItem: ColumnLayout {
        spacing: 2
        RowLayout {
            Layout.margins: 8
            spacing: 8
            VeskaIcon {
                Layout.preferredWidth: 22
                Layout.preferredHeight: 22
                name: "notifications_active"
                color: Theme.primary
            }
            Text {
                objectName: "roomNotificationTitle"
                text: "Cài đặt thông báo phòng"
                color: Theme.textPrimary
                font: Theme.titleMedium
            }
        }
        Repeater {
            model: dialog.entries
            delegate: Entry {
                required property var modelData
                objectName: "roomNotificationLevel" + modelData.level
                iconName: modelData.icon
                text: modelData.label
                onClicked: {
                    dialog.close()
                    dialog.levelChosen(modelData.level)
                }
            }
        }
        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: 1
            color: Theme.border
        }
        Entry {
            objectName: "roomNotificationSettings"
            iconName: "settings"
            text: "Cài đặt phòng & Âm báo riêng..."
            onClicked: {
                dialog.close()
                dialog.settingsRequested()
            }
        }
    }
}
