import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Security
import Tessaly.Settings
import Tessaly.Widgets

// "Sao lưu & Khôi phục": the key backup on the server, this device's trust,
// the recovery key kept here, and the next sensible step.
Item {
    id: screen
    objectName: "backupRestoreScreen"

    // The navigator's depth under a page an action opened, -1 without one.
    property int actionDepth: -1
    readonly property string cardState: controller.statusError.length > 0 ? "error"
                                        : !controller.hasBackup ? "none"
                                        : controller.deviceVerified ? "active" : "locked"

    function open(location) {
        actionDepth = AppRouter.depth
        AppRouter.push(location)
    }

    BackupRestoreController {
        id: controller
        objectName: "backupRestoreController"
        view: screen
    }

    // Coming back from an action's page reads the status again.
    Connections {
        target: AppRouter
        function onChanged() {
            if (screen.actionDepth >= 0 && AppRouter.depth <= screen.actionDepth) {
                screen.actionDepth = -1
                controller.refreshStatus()
            }
        }
    }

    Component.onCompleted: Qt.callLater(controller.refreshStatus)

    Rectangle {
        anchors.fill: parent
        color: Theme.background
    }

    Rectangle {
        id: bar
        width: parent.width
        height: 56
        color: Theme.surface
        ToolButton {
            objectName: "backupBack"
            visible: AppRouter.depth > 1
            anchors.left: parent.left
            anchors.leftMargin: 4
            anchors.verticalCenter: parent.verticalCenter
            contentItem: VeskaIcon { name: "arrow_back"; color: Theme.textPrimary }
            onClicked: AppRouter.pop()
        }
        Text {
            anchors.centerIn: parent
            text: "Sao lưu & Khôi phục"
            font.family: Theme.fontFamily
            font.pixelSize: 16
            font.weight: Font.DemiBold
            color: Theme.textPrimary
        }
        ToolButton {
            objectName: "backupRefresh"
            anchors.right: parent.right
            anchors.rightMargin: 4
            anchors.verticalCenter: parent.verticalCenter
            enabled: !controller.loading
            ToolTip.visible: hovered
            ToolTip.text: "Làm mới trạng thái"
            contentItem: VeskaIcon { name: "refresh"; color: parent.enabled ? Theme.textPrimary : Theme.textTertiary }
            onClicked: controller.refreshStatus()
        }
    }

    BusyIndicator {
        objectName: "backupLoading"
        anchors.centerIn: parent
        visible: controller.loading
        running: visible
    }

    Flickable {
        id: list
        objectName: "backupList"
        visible: !controller.loading
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        contentHeight: column.implicitHeight + 32
        clip: true
        // Pulling past the top reads the status again.
        onDragEnded: if (contentY < -60) controller.refreshStatus()

        ColumnLayout {
            id: column
            width: Math.min(list.width - 32, 640)
            x: (list.width - width) / 2
            y: 16
            spacing: 12

            Rectangle {
                objectName: "backupStatusCard"
                readonly property color tone: screen.cardState === "active" ? Theme.success
                                              : screen.cardState === "locked" ? Theme.warning
                                              : screen.cardState === "error" ? Theme.error : Theme.primary
                Layout.fillWidth: true
                implicitHeight: statusRow.implicitHeight + 32
                radius: 14
                color: Qt.alpha(tone, 0.08)
                border.color: Qt.alpha(tone, 0.4)
                RowLayout {
                    id: statusRow
                    anchors.fill: parent
                    anchors.margins: 16
                    spacing: 14
                    VeskaIcon {
                        Layout.alignment: Qt.AlignTop
                        implicitWidth: 32
                        implicitHeight: 32
                        name: screen.cardState === "active" ? "verified_user"
                              : screen.cardState === "locked" ? "lock_clock"
                              : screen.cardState === "error" ? "error_outline" : "shield"
                        color: parent.parent.tone
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 4
                        Text {
                            textFormat: Text.PlainText
                            objectName: "backupStatusTitle"
                            Layout.fillWidth: true
                            wrapMode: Text.Wrap
                            font.family: Theme.fontFamily
                            font.pixelSize: 16
                            font.bold: true
                            color: Theme.textPrimary
                            text: screen.cardState === "active" ? "Sao lưu mã hóa đang hoạt động"
                                  : screen.cardState === "locked" ? "Đã có bản sao lưu trên máy chủ (chưa mở khóa)"
                                  : screen.cardState === "error" ? "Không kiểm tra được bản sao lưu"
                                  : "Chưa thiết lập khóa sao lưu"
                        }
                        Text {
                            textFormat: Text.PlainText
                            objectName: "backupStatusText"
                            Layout.fillWidth: true
                            wrapMode: Text.Wrap
                            font.family: Theme.fontFamily
                            font.pixelSize: 13
                            color: Theme.textSecondary
                            text: screen.cardState === "active" ? "Thiết bị này đã được xác thực và đang tự động sao lưu khóa giải mã tin nhắn lên máy chủ."
                                  : screen.cardState === "locked" ? "Nhập khóa phục hồi hoặc xác thực chéo từ thiết bị khác để đọc tin nhắn cũ trên thiết bị này."
                                  : screen.cardState === "error" ? "Không đọc được trạng thái sao lưu khóa từ máy chủ (" + controller.statusError + "). Hãy kiểm tra kết nối rồi thử lại."
                                  : "Tài khoản chưa có khóa phục hồi trên máy chủ. Hãy tạo khóa bảo mật để không mất tin nhắn khi đổi máy."
                        }
                        Button {
                            objectName: "backupRetry"
                            visible: screen.cardState === "error"
                            text: "Thử lại"
                            onClicked: controller.refreshStatus()
                        }
                    }
                }
            }

            Rectangle {
                objectName: "backupStoredKeyCard"
                visible: controller.storedKey.length > 0
                Layout.fillWidth: true
                implicitHeight: keyColumn.implicitHeight + 24
                radius: 14
                color: Theme.surface
                border.color: Theme.border
                ColumnLayout {
                    id: keyColumn
                    anchors.fill: parent
                    anchors.margins: 12
                    RowLayout {
                        VeskaIcon { implicitWidth: 22; implicitHeight: 22; name: "key"; color: Theme.primary }
                        Text {
                            Layout.fillWidth: true
                            wrapMode: Text.Wrap
                            text: "Khóa phục hồi đã lưu trên thiết bị này"
                            font.family: Theme.fontFamily
                            font.pixelSize: 14
                            font.weight: Font.DemiBold
                            color: Theme.textPrimary
                        }
                        ToolButton {
                            id: revealButton
                            objectName: "backupRevealKey"
                            PlainToolTip {
                                visible: revealButton.hovered
                                text: controller.keyRevealed ? "Ẩn khóa" : "Hiện khóa"
                            }
                            contentItem: VeskaIcon {
                                name: controller.keyRevealed ? "visibility_off" : "visibility"
                                color: Theme.textSecondary
                            }
                            onClicked: controller.toggleKeyRevealed()
                        }
                        ToolButton {
                            objectName: "backupCopyKey"
                            ToolTip.visible: hovered
                            ToolTip.text: "Sao chép khóa"
                            contentItem: VeskaIcon { name: "copy"; color: Theme.primary }
                            onClicked: controller.copyStoredKey()
                        }
                    }
                    RecoveryKeyText {
                        objectName: "backupStoredKey"
                        visible: controller.keyRevealed
                        horizontalAlignment: TextEdit.AlignLeft
                        font.pixelSize: 14
                        font.letterSpacing: 1.2
                        text: controller.keyRevealed ? controller.storedKey : ""
                    }
                }
            }

            Repeater {
                objectName: "backupActions"
                model: screen.cardState === "error" ? [] : controller.hasBackup ? [
                    { name: "backupRestoreWithKey", icon: "key", title: "Khôi phục tin nhắn bằng khóa phục hồi", subtitle: "Nhập khóa phục hồi 48 ký tự hoặc cụm từ bảo mật đã lưu", location: "/recovery-key-restore" },
                    { name: "backupVerifyOtherDevice", icon: "phonelink_lock", title: "Xác thực chéo với thiết bị khác", subtitle: "So sánh Emoji hoặc quét mã QR với thiết bị đang đăng nhập", location: "/recovery-key-restore?tab=devices" },
                    { divider: true },
                    { name: "backupResetKeys", icon: "restart_alt", title: "Đặt lại & Tạo khóa bảo mật mới", subtitle: "Chỉ dùng khi đã quên khóa cũ và không còn thiết bị cũ nào", location: "/recovery-key-setup", destructive: true }
                ] : [
                    { name: "backupSetUp", icon: "shield", title: "Thiết lập khóa sao lưu bảo mật", subtitle: "Tạo khóa phục hồi E2EE để bảo vệ lịch sử tin nhắn khi đổi thiết bị", location: "/recovery-key-setup" },
                    { name: "backupVerifyOtherDevice", icon: "phonelink_lock", title: "Xác thực chéo với thiết bị khác", subtitle: "Đồng bộ tin cậy với thiết bị khác của cùng tài khoản", location: "/recovery-key-restore?tab=devices" }
                ]
                BackupActionTile {
                    required property var modelData
                    objectName: modelData.name || "backupDivider"
                    Layout.fillWidth: true
                    divider: modelData.divider === true
                    iconName: modelData.icon || ""
                    title: modelData.title || ""
                    subtitle: modelData.subtitle || ""
                    destructive: modelData.destructive === true
                    onActivated: screen.open(modelData.location)
                }
            }
        }
    }
}
