import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Settings
import Tessaly.Widgets

// "Tuỳ chọn": read receipts and typing notices, the clock, the send key and
// which events the room timeline shows. Vietnamese in every language.
Item {
    id: screen
    objectName: "preferencesSettingsScreen"

    readonly property var values: controller.values
    readonly property bool sendReceipts: controller.readReceipts.enabled

    ChatPreferencesController {
        id: controller
        objectName: "chatPreferencesController"
        view: screen
    }

    Component.onCompleted: Qt.callLater(controller.readReceipts.load)

    Rectangle {
        anchors.fill: parent
        color: Theme.background
    }

    VeskaAppBar {
        id: bar
        anchors { left: parent.left; right: parent.right; top: parent.top }
        title: "Tuỳ chọn"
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
                caption: "Hiện diện"
                description: "Chia sẻ hoạt động và trạng thái với người khác."
                PreferenceSwitchRow {
                    objectName: "pref_send_read_receipts"
                    enabled: controller.readReceipts.loaded
                    title: "Gửi thông báo đã đọc"
                    subtitle: screen.sendReceipts
                              ? "Người khác thấy được khi bạn đã đọc tin nhắn. Trạng thái đọc vẫn đồng bộ giữa các thiết bị của bạn."
                              : "Người khác không thấy bạn đã đọc. Bạn cũng không xem được ai đã đọc tin của mình."
                    value: screen.sendReceipts
                    onSwitched: on => controller.readReceipts.setEnabled(on)
                }
                PreferenceSwitchRow {
                    objectName: "pref_send_typing"
                    title: "Gửi trạng thái đang nhập"
                    subtitle: "Người khác thấy \"đang nhập...\" khi bạn soạn tin."
                    value: screen.values.sendTypingNotifications
                    onSwitched: on => controller.setValue("sendTypingNotifications", on)
                }
            }

            PreferenceSection {
                caption: "Thời gian hiển thị"
                PreferenceSwitchRow {
                    objectName: "pref_twelve_hour"
                    title: "Hiển thị thời gian theo mẫu 12 giờ"
                    subtitle: controller.twelveHourExample
                    value: screen.values.twelveHourTime
                    onSwitched: on => controller.setValue("twelveHourTime", on)
                }
                PreferenceSwitchRow {
                    objectName: "pref_always_timestamps"
                    title: "Luôn hiện mốc thời gian"
                    subtitle: "Hiện giờ dưới mọi tin nhắn, kể cả tin giữa một cụm."
                    value: screen.values.alwaysShowTimestamps
                    onSwitched: on => controller.setValue("alwaysShowTimestamps", on)
                }
            }

            PreferenceSection {
                caption: "Soạn tin"
                PreferenceSwitchRow {
                    objectName: "pref_ctrl_enter"
                    title: "Dùng Ctrl + Enter để gửi tin nhắn"
                    subtitle: screen.values.ctrlEnterToSend ? "Enter xuống dòng; Ctrl (⌘) + Enter gửi."
                                                            : "Enter gửi; Shift + Enter xuống dòng."
                    value: screen.values.ctrlEnterToSend
                    onSwitched: on => controller.setValue("ctrlEnterToSend", on)
                }
            }

            PreferenceSection {
                caption: "Dòng thời gian"
                PreferenceSwitchRow {
                    objectName: "pref_show_typing"
                    title: "Hiện trạng thái đang nhập"
                    subtitle: "Hiện dòng \"... đang nhập\" của người khác."
                    value: screen.values.showTypingNotifications
                    onSwitched: on => controller.setValue("showTypingNotifications", on)
                }
                PreferenceSwitchRow {
                    objectName: "pref_show_read_receipts"
                    title: "Hiện thông báo đã đọc của người khác"
                    subtitle: screen.sendReceipts ? "Hiện ảnh đại diện \"đã xem\" dưới tin nhắn."
                                                  : "Đang tắt gửi thông báo đã đọc nên bạn cũng không xem được của người khác."
                    value: screen.values.showReadReceipts
                    onSwitched: on => controller.setValue("showReadReceipts", on)
                }
                PreferenceSwitchRow {
                    objectName: "pref_show_join_leaves"
                    title: "Hiện thông báo vào/rời nhóm"
                    subtitle: "Lời mời, xoá và chặn thành viên vẫn luôn hiện."
                    value: screen.values.showJoinLeaves
                    onSwitched: on => controller.setValue("showJoinLeaves", on)
                }
                PreferenceSwitchRow {
                    objectName: "pref_show_name_changes"
                    title: "Hiện thông báo đổi tên hiển thị"
                    value: screen.values.showDisplaynameChanges
                    onSwitched: on => controller.setValue("showDisplaynameChanges", on)
                }
                PreferenceSwitchRow {
                    objectName: "pref_show_avatar_changes"
                    title: "Hiện thông báo đổi ảnh đại diện"
                    value: screen.values.showAvatarChanges
                    onSwitched: on => controller.setValue("showAvatarChanges", on)
                }
                PreferenceSwitchRow {
                    objectName: "pref_show_redactions"
                    title: "Hiện chỗ tin nhắn đã thu hồi"
                    subtitle: "Tắt thì tin đã thu hồi biến mất khỏi dòng thời gian."
                    value: screen.values.showRedactions
                    onSwitched: on => controller.setValue("showRedactions", on)
                }
                PreferenceSwitchRow {
                    objectName: "pref_big_emoji"
                    title: "Hiện emoji cỡ lớn"
                    subtitle: "Tin chỉ gồm vài emoji được phóng to."
                    value: screen.values.enableBigEmoji
                    onSwitched: on => controller.setValue("enableBigEmoji", on)
                }
            }
        }
    }
}
