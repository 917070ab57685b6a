import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Chat

// A room's settings in four tabs: its name and topic, the user's own
// notifications, security and AI consent, and what the user's role allows.
// Open it with show(); it reads the room each time it opens.
Popup {
    id: dialog
    objectName: "roomSettingsDialog"

    property string roomId
    // Whether the user may change the name and topic (the room service's canChangeRoomInfo).
    property bool canEdit: false
    // Where the snack bars show; the dialog's parent without one.
    property Item feedbackContext
    // RoomSettingsController, or a test's own.
    property var controller: ownController

    // Opens on that room with the rights the room service gives the user.
    function openFor(room) {
        roomId = room
        canEdit = controller.userMayEdit()
        show()
    }
    function show() {
        controller.load()
        nameField.text = controller.displayName
        topicField.text = controller.initialTopic
        tabs.currentIndex = 0
        open()
    }

    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    padding: 0
    width: Math.min(parent ? parent.width - 32 : 680, 680)
    height: Math.min(parent ? parent.height - 32 : 680, 680)
    background: Rectangle { radius: 16; color: Theme.surface }

    RoomSettingsController {
        id: ownController
        roomId: dialog.roomId
        canEdit: dialog.canEdit
        languageCode: L10n.languageCode
    }
    Connections {
        target: dialog.controller
        function onFeedback(text, durationMs, error) {
            const context = dialog.feedbackContext ? dialog.feedbackContext : dialog.parent
            if (error)
                SnackBar.showError(context, text, durationMs)
            else
                SnackBar.show(context, text, durationMs)
        }
    }

    readonly property color amber: "#D97706"
    readonly property color roleColor: controller.role === "leader" ? amber
                                     : controller.role === "deputy" ? "#2563EB" : Theme.textSecondary

    contentItem: ColumnLayout {
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            Layout.margins: 16
            spacing: 12
            VeskaAvatar { size: 38; avatarUrl: dialog.controller.avatarUrl; name: dialog.controller.displayName }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                Text {
                    objectName: "roomSettingsTitle"
                    Layout.fillWidth: true
                    text: dialog.controller.title
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: Theme.textPrimary
                    font: Theme.titleMedium
                }
                Text {
                    objectName: "roomSettingsRoomName"
                    Layout.fillWidth: true
                    text: dialog.controller.displayName
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: Theme.textSecondary
                    font: Theme.bodySmall
                }
                Text {
                    objectName: "roomSettingsRoleBadge"
                    visible: !dialog.controller.isDirect
                    text: dialog.controller.roleBadge
                    textFormat: Text.PlainText
                    color: dialog.roleColor
                    font: Theme.labelMedium
                }
            }
            ToolButton {
                objectName: "roomSettingsClose"
                text: "✕"
                ToolTip.text: "Đóng"
                ToolTip.visible: hovered
                onClicked: dialog.close()
            }
        }
        TabBar {
            id: tabs
            objectName: "roomSettingsTabs"
            Layout.fillWidth: true
            background: Rectangle { color: "transparent" }
            Repeater {
                model: dialog.controller.tabLabels
                ChatTabButton {
                    required property string modelData
                    required property int index
                    objectName: "roomSettingsTab_" + index
                    text: modelData
                    width: implicitWidth
                }
            }
        }
        StackLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            currentIndex: tabs.currentIndex

            // Tab "Chung"
            ScrollView {
                contentWidth: availableWidth
                ColumnLayout {
                    width: parent.width - 32
                    x: 16
                    spacing: 10
                    Item { implicitHeight: 8 }
                    Text { text: "Thông tin phòng"; color: Theme.textPrimary; font: Theme.titleSmall }
                    Text { text: "Tên phòng"; color: Theme.textSecondary; font: Theme.labelSmall }
                    TextField {
                        id: nameField
                        objectName: "roomSettingsName"
                        Layout.fillWidth: true
                                                enabled: dialog.canEdit
                    }
                    Text { text: "Mô tả / chủ đề"; color: Theme.textSecondary; font: Theme.labelSmall }
                    TextArea {
                        id: topicField
                        objectName: "roomSettingsTopic"
                        Layout.fillWidth: true
                                                Layout.preferredHeight: Math.min(implicitHeight, 3 * 22 + 16)
                        enabled: dialog.canEdit
                        wrapMode: TextEdit.Wrap
                    }
                    Text {
                        objectName: "roomSettingsNote"
                        Layout.fillWidth: true
                                                text: dialog.controller.generalNote
                                                textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        color: dialog.canEdit ? Theme.textSecondary : dialog.amber
                        font: Theme.bodySmall
                    }
                    MessageDialogButton {
                        objectName: "roomSettingsSave"
                        Layout.alignment: Qt.AlignRight
                                                visible: dialog.canEdit
                        enabled: !dialog.controller.saving
                        highlighted: true
                        text: "💾 Lưu thay đổi"
                        onClicked: dialog.controller.save(nameField.text, topicField.text)
                        BusyIndicator {
                            anchors.centerIn: parent
                            width: 20
                            height: 20
                            visible: dialog.controller.saving
                            running: visible
                        }
                    }
                }
            }

            // Tab "Thông báo"
            ScrollView {
                contentWidth: availableWidth
                ColumnLayout {
                    width: parent.width - 32
                    x: 16
                    spacing: 6
                    Item { implicitHeight: 8 }
                    Text { text: "Thông báo riêng cho phòng này"; color: Theme.textPrimary; font: Theme.titleSmall }
                    Text {
                        Layout.fillWidth: true
                        text: "Các lựa chọn này là cá nhân, không làm thay đổi cài đặt của thành viên khác."
                        wrapMode: Text.Wrap
                        color: Theme.textSecondary
                        font: Theme.bodySmall
                    }
                    Repeater {
                        model: [
                            {title: "Thông báo tất cả tin nhắn", subtitle: "Nhận thông báo theo cài đặt âm thanh bên dưới"},
                            {title: "Chỉ khi được nhắc tên", subtitle: "Giảm nhiễu, vẫn nhận @mention và @room"},
                            {title: "Tắt thông báo", subtitle: "Tin nhắn vẫn xuất hiện trong danh sách chưa đọc"}
                        ]
                        delegate: ChatItemDelegate {
                            id: levelRow
                            required property var modelData
                            required property int index
                            readonly property bool selected: dialog.controller.notificationLevel === index
                            objectName: "roomSettingsLevel_" + index
                            Layout.fillWidth: true
                            onClicked: dialog.controller.setNotificationLevel(index)
                            contentItem: RowLayout {
                                spacing: 10
                                RadioButton {
                                    objectName: "roomSettingsLevelRadio"
                                    checked: levelRow.selected
                                    onClicked: dialog.controller.setNotificationLevel(levelRow.index)
                                }
                                ColumnLayout {
                                    Layout.fillWidth: true
                                    spacing: 0
                                    Text {
                                        text: levelRow.modelData.title
                                        textFormat: Text.PlainText
                                        color: Theme.textPrimary
                                        font.family: Theme.fontFamily
                                        font.pixelSize: 14
                                        font.bold: levelRow.selected
                                    }
                                    Text {
                                        Layout.fillWidth: true
                                        text: levelRow.modelData.subtitle
                                        textFormat: Text.PlainText
                                        wrapMode: Text.Wrap
                                        color: Theme.textSecondary
                                        font: Theme.bodySmall
                                    }
                                }
                            }
                        }
                    }
                    Text {
                        Layout.topMargin: 12
                        text: "Âm thanh riêng"
                        color: Theme.textPrimary
                        font: Theme.titleSmall
                    }
                    Text { text: "Kiểu âm báo"; color: Theme.textSecondary; font: Theme.bodySmall }
                    ComboBox {
                        objectName: "roomSettingsSound"
                        Layout.fillWidth: true
                        enabled: dialog.controller.notificationLevel !== 2
                        model: dialog.controller.soundPresetNames
                        currentIndex: dialog.controller.soundPresetIndex
                        displayText: currentIndex < 0 ? "" : currentText
                        onActivated: index => dialog.controller.setSoundPreset(index)
                    }
                    Button {
                        objectName: "roomSettingsSoundPreview"
                        enabled: dialog.controller.notificationLevel !== 2
                        flat: false
                        text: "Nghe thử âm báo"
                        icon.source: "qrc:/qt/qml/Tessaly/Widgets/icons/play_arrow.svg"
                        onClicked: dialog.controller.playSoundSample()
                    }
                }
            }

            // Tab "Bảo mật"
            ScrollView {
                contentWidth: availableWidth
                ColumnLayout {
                    width: parent.width - 32
                    x: 16
                    spacing: 10
                    Item { implicitHeight: 8 }
                    RoomSettingsInfoRow {
                        objectName: "roomSettingsEncryption"
                        icon: dialog.controller.encrypted ? "lock" : "lock_outline"
                        tint: dialog.controller.encrypted ? Theme.success : dialog.amber
                        title: dialog.controller.encrypted ? "Đã bật mã hóa đầu cuối" : "Chưa bật mã hóa đầu cuối"
                        detail: dialog.controller.encrypted ? "Tin nhắn và tệp đính kèm được bảo vệ giữa các thiết bị thành viên."
                                                            : "Chỉ quản trị viên nên thay đổi chính sách mã hóa của phòng."
                    }
                    Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: Theme.border }
                    RoomSettingsInfoRow {
                        icon: "history"
                        tint: Theme.textSecondary
                        title: "Lịch sử trò chuyện"
                        detail: "Chính sách xem lịch sử được quản trị tại máy chủ Matrix. Thay đổi cần được phê duyệt rõ vì có thể ảnh hưởng bảo mật thành viên cũ và mới."
                    }
                    Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: Theme.border }
                    RoomSettingsInfoRow {
                        objectName: "roomSettingsAiConsent"
                        icon: "auto_awesome"
                        tint: Theme.primary
                        title: "Quyền phân tích AI (Media AI)"
                        detail: dialog.controller.aiConsentText
                    }
                    MessageDialogButton {
                        objectName: "room_settings_revoke_ai_consent_button"
                        visible: dialog.controller.aiConsent !== "none"
                        text: "Thu hồi"
                        fill: Theme.error
                        palette.buttonText: Theme.error
                        onClicked: dialog.controller.revokeAiConsent()
                    }
                }
            }

            // Tab "Quyền hạn"
            ScrollView {
                contentWidth: availableWidth
                ColumnLayout {
                    width: parent.width - 32
                    x: 16
                    spacing: 8
                    Item { implicitHeight: 8 }
                    Text { text: "Quyền hạn của bạn trong phòng"; color: Theme.textPrimary; font: Theme.titleSmall }
                    Text {
                        objectName: "roomSettingsRoleText"
                        Layout.fillWidth: true
                        text: dialog.controller.roleText
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        color: Theme.textSecondary
                        font: Theme.bodySmall
                    }
                    Repeater {
                        model: dialog.controller.permissionRows
                        delegate: RowLayout {
                            id: permission
                            required property var modelData
                            required property int index
                            objectName: "roomSettingsPermission_" + index
                            readonly property color tone: modelData.allowed ? Theme.success : Theme.textTertiary
                            Layout.fillWidth: true
                            spacing: 10
                            VeskaIcon {
                                implicitWidth: 20
                                implicitHeight: 20
                                name: permission.modelData.allowed ? "check_circle" : "block"
                                color: permission.tone
                            }
                            ColumnLayout {
                                Layout.fillWidth: true
                                spacing: 0
                                Text { text: permission.modelData.title; textFormat: Text.PlainText; color: Theme.textPrimary; font: Theme.bodyMedium }
                                Text {
                                    Layout.fillWidth: true
                                    text: permission.modelData.description
                                    textFormat: Text.PlainText
                                    wrapMode: Text.Wrap
                                    color: Theme.textSecondary
                                    font: Theme.bodySmall
                                }
                            }
                            Rectangle {
                                radius: 8
                                implicitWidth: badgeText.implicitWidth + 14
                                implicitHeight: badgeText.implicitHeight + 6
                                color: Qt.rgba(permission.tone.r, permission.tone.g, permission.tone.b, 0.14)
                                Text {
                                    id: badgeText
                                    objectName: "roomSettingsPermissionBadge"
                                    anchors.centerIn: parent
                                    text: permission.modelData.badge
                                    textFormat: Text.PlainText
                                    color: permission.tone
                                    font: Theme.labelSmall
                                }
                            }
                        }
                    }
                    Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: Theme.border }
                    Text { text: "Thông số kỹ thuật Matrix"; color: Theme.textPrimary; font: Theme.titleSmall }
                    Text { text: "Mã định danh phòng (Room ID)"; color: Theme.textSecondary; font: Theme.labelSmall }
                    TextEdit {
                        objectName: "roomSettingsRoomId"
                        Layout.fillWidth: true
                        readOnly: true
                        selectByMouse: true
                        text: dialog.roomId
                        textFormat: TextEdit.PlainText
                        wrapMode: TextEdit.WrapAnywhere
                        color: Theme.textPrimary
                        font: Theme.bodySmall
                    }
                    Text { text: "Phiên bản phòng Matrix (Room Version)"; color: Theme.textSecondary; font: Theme.labelSmall }
                    Text {
                        objectName: "roomSettingsVersion"
                        text: "v" + dialog.controller.roomVersion
                        textFormat: Text.PlainText
                        color: Theme.textPrimary
                        font: Theme.bodySmall
                    }
                    Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: Theme.border }
                    Text { text: "Liên thông Matrix (Federation)"; color: Theme.textSecondary; font: Theme.labelSmall }
                    Text {
                        Layout.fillWidth: true
                        text: "Phòng dùng giao thức Matrix. Tùy chính sách homeserver, các thành viên ở máy chủ khác có thể tham gia qua lời mời hoặc alias."
                        wrapMode: Text.Wrap
                        color: Theme.textPrimary
                        font: Theme.bodySmall
                    }
                    Item { implicitHeight: 16 }
                }
            }
        }
    }
}
