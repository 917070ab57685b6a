import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Settings
import Tessaly.Widgets

// "Thông báo & Âm thanh": which alerts come, their sound, and three test
// tools. Vietnamese in every language.
Item {
    id: screen
    objectName: "notificationSettingsScreen"

    readonly property var values: controller.values

    NotificationSettingsController {
        id: controller
        objectName: "notificationSettingsController"
        view: soundSheet.visible ? soundSheet.messages : screen
        onPusherChecked: report => {
            pusherDialog.report = report
            pusherDialog.open()
        }
    }

    component SwitchRow: PreferenceSwitchRow {
        required property string field
        objectName: "notify_" + field
        value: screen.values[field] === true
        onSwitched: on => controller.setValue(field, on)
    }

    component ToolRow: SettingsRow {
        id: tool
        property string title
        property string subtitle
        property string glyph
        property string endIcon: "play_arrow"
        property color tint: Theme.primary
        contentItem: RowLayout {
            spacing: 12
            Rectangle {
                implicitWidth: 40
                implicitHeight: 40
                radius: 20
                color: Qt.alpha(tool.tint, 0.12)
                VeskaIcon { anchors.centerIn: parent; implicitWidth: 22; implicitHeight: 22; name: tool.glyph; color: tool.tint }
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                Text {
                    Layout.fillWidth: true
                    text: tool.title
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font.family: Theme.fontFamily
                    font.pixelSize: 14
                    font.weight: Font.DemiBold
                    color: Theme.textPrimary
                }
                Text {
                    Layout.fillWidth: true
                    text: tool.subtitle
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font.family: Theme.fontFamily
                    font.pixelSize: 12
                    color: Theme.textSecondary
                }
            }
            VeskaIcon { implicitWidth: 22; implicitHeight: 22; name: tool.endIcon; color: Theme.textTertiary }
        }
    }

    component Divider: Rectangle {
        Layout.fillWidth: true
        implicitHeight: 1
        color: Theme.border
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.background
    }

    BusyIndicator {
        objectName: "notificationLoading"
        anchors.centerIn: parent
        visible: controller.loading
        running: visible
    }

    VeskaAppBar {
        id: bar
        visible: !controller.loading
        anchors { left: parent.left; right: parent.right; top: parent.top }
        title: "Thông báo & Âm thanh"
    }

    Flickable {
        id: list
        objectName: "notificationList"
        visible: !controller.loading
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
                caption: "TIN NHẮN & CUỘC TRÒ CHUYỆN"
                quietCaption: true
                SwitchRow {
                    field: "enableDirectMessages"
                    title: "Cuộc trò chuyện cá nhân (1-1)"
                    subtitle: "Nhận thông báo khi có tin nhắn riêng từ đồng nghiệp"
                }
                SwitchRow {
                    field: "enableGroupMessages"
                    title: "Nhóm trò chuyện"
                    subtitle: "Nhận thông báo từ các phòng nhóm công ty"
                }
                SwitchRow {
                    field: "enableMentions"
                    title: "Khi được nhắc tên (@mention)"
                    subtitle: "Luôn thông báo khi ai đó nhắc tên bạn (@bạn hoặc @all)"
                }
            }

            PreferenceSection {
                caption: "MẠNG XÃ HỘI & NHẬT KÝ"
                quietCaption: true
                SwitchRow {
                    field: "enableSocialComments"
                    title: "Bình luận & Phản hồi"
                    subtitle: "Nhận thông báo khi đồng nghiệp bình luận bài viết hoặc trả lời bình luận của bạn"
                }
                SwitchRow {
                    field: "enableSocialReactions"
                    title: "Cảm xúc bài viết, bình luận & Trang cá nhân"
                    subtitle: "Nhận thông báo khi ai đó thả cảm xúc hoặc yêu thích trang Nhật ký của bạn"
                }
                SwitchRow {
                    field: "enableSocialMentions"
                    title: "Nhắc tên (@mention) trên Nhật ký"
                    subtitle: "Luôn thông báo khi bạn được gắn thẻ trong bài viết hoặc nhắc tên ở bình luận"
                }
                SwitchRow {
                    field: "enableSocialNewPosts"
                    title: "Bài viết mới từ bạn bè & người theo dõi"
                    subtitle: "Nhận thông báo đẩy khi bạn bè kết nối hoặc người bạn theo dõi đăng bài mới"
                }
            }

            PreferenceSection {
                caption: "ÂM BÁO & HIỆU ỨNG RUNG"
                quietCaption: true
                SwitchRow {
                    field: "enableSound"
                    title: "Âm thanh thông báo"
                    subtitle: "Phát âm thanh khi có tin nhắn mới đến"
                }
                SettingsRow {
                    id: soundRow
                    objectName: "notifySoundRow"
                    visible: screen.values.enableSound === true
                    onClicked: soundSheet.open()
                    contentItem: RowLayout {
                        spacing: 12
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 2
                            Text {
                                text: "Kiểu âm báo tin nhắn"
                                font.family: Theme.fontFamily
                                font.pixelSize: 14
                                color: Theme.textPrimary
                            }
                            Text {
                                objectName: "notifySoundLabel"
                                Layout.fillWidth: true
                                text: controller.soundLabel
                                textFormat: Text.PlainText
                                elide: Text.ElideMiddle
                                font.family: Theme.fontFamily
                                font.pixelSize: 12
                                font.bold: true
                                color: Theme.accentText
                            }
                        }
                        VeskaIcon { implicitWidth: 20; implicitHeight: 20; name: "chevron_right"; color: Theme.textTertiary }
                    }
                }
                SwitchRow {
                    field: "enableVibration"
                    title: "Rung phản hồi"
                    subtitle: "Rung khi nhận tin nhắn. Cuộc gọi đến luôn đổ chuông và rung theo cài đặt hệ thống."
                }
                SwitchRow {
                    field: "showMessagePreview"
                    title: "Xem trước nội dung tin nhắn"
                    subtitle: "Hiển thị trích đoạn nội dung tin trên màn hình khóa"
                }
            }

            PreferenceSection {
                caption: "HUY HIỆU ICON & BONG BÓNG CHAT NỔI (kiểu thanh tác vụ máy tính)"
                quietCaption: true
                SwitchRow {
                    field: "enableAppBadge"
                    title: "Huy hiệu số tin mới trên icon app"
                    subtitle: "Hiển thị chấm đỏ đếm số lượng tin nhắn chưa đọc trên biểu tượng ứng dụng"
                }
                SwitchRow {
                    field: "enableChatBubbles"
                    title: "Bong bóng chat nổi (Chat Heads)"
                    subtitle: "Hiện bong bóng avatar tròn kéo thả và hít mép khi có tin nhắn mới trong ứng dụng"
                }
            }

            PreferenceSection {
                caption: "BỘ CÔNG CỤ THỬ NGHIỆM & CHẨN ĐOÁN THÔNG BÁO"
                quietCaption: true
                ToolRow {
                    objectName: "notifyTestSystem"
                    glyph: "notifications_active"
                    title: "Thử gửi Thông báo Hệ thống ra ngoài"
                    subtitle: "Đẩy thông báo trực tiếp ra thanh trạng thái OS, màn hình khóa và phát chuông"
                    onClicked: controller.testSystemNotification()
                }
                Divider {}
                ToolRow {
                    objectName: "notifyTestBubble"
                    glyph: "bubble_chart"
                    tint: Theme.success
                    title: "Thử nghiệm Bong bóng Chat nổi & Badge"
                    subtitle: "Mô phỏng tin nhắn mới để hiện Chat Head kéo thả và huy hiệu số đỏ"
                    onClicked: controller.testChatBubbleAndBadge()
                }
                Divider {}
                ToolRow {
                    objectName: "notifyTestPusher"
                    glyph: "sync"
                    endIcon: "refresh"
                    tint: Theme.warning
                    title: "Kiểm tra Kết nối Matrix Pusher & FCM"
                    subtitle: "Đăng ký lại token đẩy thông báo với máy chủ Matrix Synapse"
                    onClicked: controller.testMatrixPusherConnection()
                }
            }
        }
    }

    SoundPickerSheet {
        id: soundSheet
        controller: controller
    }

    PusherCheckDialog {
        id: pusherDialog
    }
}
