import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Settings
import Tessaly.Widgets

// "Riêng tư mạng xã hội": who sees, comments on and tags the user's posts,
// tag review, and alerts for friends' new posts.
Item {
    id: screen
    objectName: "socialPrivacyScreen"

    readonly property var everyone: ({ icon: "language", label: L10n.everyone })
    readonly property var friends: ({ icon: "group", label: L10n.friends })
    readonly property var pickers: ({
        default_post_visibility: { title: L10n.whoCanSeePosts, options: [
            { code: "PUBLIC", icon: everyone.icon, label: everyone.label },
            { code: "FRIENDS", icon: friends.icon, label: friends.label },
            { code: "PRIVATE", icon: "lock", label: "Chỉ mình tôi" }] },
        allow_comment_scope: { title: L10n.allowComments, options: [
            { code: "EVERYONE", icon: everyone.icon, label: everyone.label },
            { code: "FRIENDS", icon: friends.icon, label: friends.label }] },
        allow_tag_scope: { title: L10n.whoCanTagYou, options: [
            { code: "EVERYONE", icon: everyone.icon, label: everyone.label },
            { code: "FRIENDS", icon: friends.icon, label: friends.label },
            { code: "NONE", icon: "block", label: "Không ai" }] }
    })

    function visibilityLabel(code) {
        return code === "FRIENDS" ? L10n.friends : code === "PRIVATE" ? "Chỉ mình tôi" : L10n.everyone
    }
    function scopeLabel(code) {
        return code === "FRIENDS" ? L10n.friends : code === "NONE" ? "Không ai" : L10n.everyone
    }
    function openPicker(key, current) {
        picker.key = key
        picker.current = current
        picker.open()
    }

    SocialPrivacyController {
        id: controller
        objectName: "socialPrivacyController"
        view: screen
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.background
    }

    VeskaAppBar {
        id: bar
        anchors { left: parent.left; right: parent.right; top: parent.top }
        title: L10n.socialPrivacy
    }

    Flickable {
        id: list
        anchors { left: parent.left; right: parent.right; top: bar.bottom; bottom: parent.bottom }
        contentHeight: column.implicitHeight + 32
        clip: true

        ColumnLayout {
            id: column
            width: Math.min(list.width - 32, 680)
            x: (list.width - width) / 2
            y: 16
            spacing: 20

            PreferenceSection {
                caption: L10n.posts
                SettingsEntryRow {
                    objectName: "socialPostVisibility"
                    title: L10n.whoCanSeePosts
                    trailingText: screen.visibilityLabel(controller.postVisibility)
                    opens: true
                    onClicked: screen.openPicker("default_post_visibility", controller.postVisibility)
                }
                SettingsEntryRow {
                    objectName: "socialCommentScope"
                    title: L10n.allowComments
                    trailingText: screen.scopeLabel(controller.commentScope)
                    opens: true
                    onClicked: screen.openPicker("allow_comment_scope", controller.commentScope)
                }
            }

            PreferenceSection {
                caption: L10n.interactions
                SettingsEntryRow {
                    objectName: "socialTagScope"
                    title: L10n.whoCanTagYou
                    trailingText: screen.scopeLabel(controller.tagScope)
                    opens: true
                    onClicked: screen.openPicker("allow_tag_scope", controller.tagScope)
                }
                PreferenceSwitchRow {
                    objectName: "socialReviewTags"
                    title: L10n.reviewTaggedPosts
                    value: controller.reviewTags
                    onSwitched: on => controller.setReviewTags(on)
                }
                PreferenceSwitchRow {
                    objectName: "socialNotifyNewPosts"
                    title: "Thông báo khi bạn bè đăng bài mới"
                    subtitle: "Nhận thông báo đẩy khi người bạn theo dõi hoặc bạn bè đăng bài viết mới"
                    value: controller.notifyNewPosts
                    onSwitched: on => controller.setNotifyNewPosts(on)
                }
            }
        }
    }

    // The option sheet of one picker; a row closes it with that option's code.
    Popup {
        id: picker
        objectName: "socialPicker"

        property string key
        property string current
        readonly property var spec: key.length > 0 ? screen.pickers[key] : null

        parent: Overlay.overlay
        modal: true
        width: Math.min(parent ? parent.width : 480, 560)
        x: parent ? (parent.width - width) / 2 : 0
        // Follows the rows, which come with the picker's key after the sheet was laid out.
        height: options.implicitHeight
        y: parent ? parent.height - height : 0
        padding: 0
        Overlay.modal: Rectangle { color: Qt.alpha("black", 0.5) }
        background: Rectangle {
            color: Theme.surface
            border.color: Theme.border
            radius: 20
            Rectangle {
                anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
                height: 20
                color: Theme.surface
            }
        }
        contentItem: ColumnLayout {
            id: options
            spacing: 0
            Text {
                objectName: "socialPickerTitle"
                Layout.fillWidth: true
                Layout.margins: 16
                text: picker.spec ? picker.spec.title : ""
                textFormat: Text.PlainText
                font.family: Theme.fontFamily
                font.pixelSize: 16
                font.bold: true
                color: Theme.textPrimary
            }
            Rectangle {
                Layout.fillWidth: true
                implicitHeight: 1
                color: Theme.border
            }
            Repeater {
                model: picker.spec ? picker.spec.options : []
                delegate: SettingsRow {
                    id: option
                    required property var modelData
                    objectName: "socialOption_" + modelData.code
                    onClicked: {
                        const key = picker.key
                        picker.close()
                        controller.choose(key, modelData.code)
                    }
                    contentItem: RowLayout {
                        spacing: 12
                        VeskaIcon {
                            implicitWidth: 22
                            implicitHeight: 22
                            name: option.modelData.icon
                            color: Theme.primary
                        }
                        Text {
                            Layout.fillWidth: true
                            text: option.modelData.label
                            textFormat: Text.PlainText
                            font.family: Theme.fontFamily
                            font.pixelSize: 14
                            color: Theme.textPrimary
                        }
                        VeskaIcon {
                            objectName: "socialOptionCheck_" + option.modelData.code
                            visible: option.modelData.code === picker.current
                            implicitWidth: 22
                            implicitHeight: 22
                            name: "check_circle"
                            color: Theme.primary
                        }
                    }
                }
            }
            Item { implicitHeight: 12 }
        }
    }
}
