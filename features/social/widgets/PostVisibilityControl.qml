import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Social

// The composer's compact visibility drop-down: "Công khai", "Bạn bè" and
// "Chỉ mình tôi"; a choice changes this post only.
CreatePostChip {
    id: control
    objectName: "visibilityControl"

    required property CreatePostController controller
    required property var texts
    readonly property var entries: [
        {value: "PUBLIC", label: texts.visibilityPublic, icon: "language"},
        {value: "FRIENDS", label: texts.visibilityFriends, icon: "group"},
        {value: "PRIVATE", label: texts.visibilityPrivate, icon: "lock"}
    ]
    readonly property var current: entries.find(entry => entry.value === controller.visibility) ?? entries[0]

    iconName: current.icon
    text: current.label
    trailingIcon: "arrow_drop_down"
    onTapped: menu.popup(control, 0, control.height)

    Menu {
        id: menu
        Repeater {
            model: control.entries
            MenuItem {
                required property var modelData
                required property int index
                objectName: "visibility" + modelData.value
                text: modelData.label
                icon.source: ""
                contentItem: RowLayout {
                    spacing: 8
                    VeskaIcon {
                        name: modelData.icon
                        color: Theme.textSecondary
                        Layout.preferredWidth: 18
                        Layout.preferredHeight: 18
                    }
                    Text {
                        Layout.fillWidth: true
                        text: modelData.label
                        textFormat: Text.PlainText
                        color: Theme.textPrimary
                        font.family: Theme.fontFamily
                        font.pixelSize: 14
                    }
                }
                onTriggered: control.controller.setVisibility(modelData.value)
            }
        }
    }
}
