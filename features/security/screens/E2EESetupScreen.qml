import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Security
import Tessaly.Widgets

// The status of end-to-end encryption on this device and the ways forward:
// restore or create keys on a first device, verify this device, or retry.
Item {
    id: screen
    objectName: "e2eeSetupScreen"

    E2EEStatusController {
        id: status
        objectName: "e2eeStatusController"
        view: screen
    }

    Component.onCompleted: Qt.callLater(status.checkSetupStatus)

    Rectangle {
        anchors.fill: parent
        color: Theme.background
    }

    VeskaAppBar {
        id: bar
        width: parent.width
        title: "Bảo mật tin nhắn"
        ToolButton {
            objectName: "e2eeSetupSkip"
            text: "Bỏ qua"
            palette.buttonText: Theme.textSecondary
            onClicked: {
                status.skipSetup()
                AppRouter.replace("/")
            }
        }
    }

    Loader {
        objectName: "e2eeSetupBody"
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        sourceComponent: {
            if (status.loading)
                return progress
            switch (status.setupState) {
            case "needsSetup": return firstDevice
            case "needsVerification": return verificationNeeded
            case "complete": return setupComplete
            case "error": return failed
            default: return progress
            }
        }
    }

    Component {
        id: progress
        Item {
            BusyIndicator { objectName: "e2eeSetupProgress"; anchors.centerIn: parent; running: true }
        }
    }

    Component {
        id: firstDevice
        ScrollView {
            objectName: "e2eeFirstDeviceView"
            contentWidth: availableWidth
            ColumnLayout {
                width: parent.width
                spacing: 16
                Item { implicitHeight: 8 }
                SecurityHeroIcon { Layout.alignment: Qt.AlignHCenter; iconName: "shield" }
                SecurityHeading { Layout.margins: 24; Layout.bottomMargin: 0; title: true; text: "Thiết lập mã hóa đầu cuối" }
                SecurityHeading { Layout.leftMargin: 24; Layout.rightMargin: 24; text: "Mã hóa đầu cuối (E2EE) bảo vệ tin nhắn của bạn để chỉ bạn và người nhận mới có thể đọc được." }
                SecuritySetupCard {
                    objectName: "e2eeRestoreExistingCard"
                    Layout.leftMargin: 24; Layout.rightMargin: 24
                    iconName: "key"
                    title: "Nhập khóa phục hồi đã có"
                    description: "Đã dùng Element hoặc thiết bị khác? Nhập khóa phục hồi cũ để đọc lại tin nhắn mã hóa. Đây là lựa chọn đúng nếu tài khoản của bạn đã có khóa bảo mật."
                    onActivated: AppRouter.push("/recovery-key-restore")
                }
                SecuritySetupCard {
                    objectName: "e2eeCreateNewCard"
                    Layout.leftMargin: 24; Layout.rightMargin: 24
                    iconName: "key"
                    title: "Tạo khóa phục hồi mới"
                    description: "Chỉ dùng khi tài khoản CHƯA có khóa bảo mật. Nếu đã có, việc này sẽ thay khóa cũ và làm mất quyền đọc tin nhắn cũ."
                    onActivated: AppRouter.push("/recovery-key-setup")
                }
                SecurityNote {
                    Layout.leftMargin: 24; Layout.rightMargin: 24
                    iconName: "warning"
                    tint: Theme.warning
                    bold: true
                    text: "Cảnh báo: Nếu bỏ qua, bạn sẽ KHÔNG THỂ đọc được tin nhắn cũ khi đăng nhập trên thiết bị mới."
                }
                Item { implicitHeight: 16 }
            }
        }
    }

    Component {
        id: verificationNeeded
        ScrollView {
            objectName: "e2eeVerificationView"
            contentWidth: availableWidth
            ColumnLayout {
                width: parent.width
                spacing: 16
                Item { implicitHeight: 8 }
                SecurityHeroIcon { Layout.alignment: Qt.AlignHCenter; iconName: "devices"; tint: "#3B82F6" }
                SecurityHeading { Layout.margins: 24; Layout.bottomMargin: 0; title: true; text: "Xác minh thiết bị này" }
                SecurityHeading { Layout.leftMargin: 24; Layout.rightMargin: 24; text: "Để đọc tin nhắn mã hóa, bạn cần xác minh thiết bị này bằng một trong các cách sau:" }
                SecuritySetupCard {
                    objectName: "e2eeVerifyOtherDeviceCard"
                    Layout.leftMargin: 24; Layout.rightMargin: 24
                    iconName: "phone"
                    title: "Xác minh với thiết bị khác"
                    description: "So sánh mã emoji hoặc quét QR với một thiết bị đã đăng nhập khác."
                    onActivated: AppRouter.push("/recovery-key-restore?tab=devices")
                }
                SecuritySetupCard {
                    objectName: "e2eeUseRecoveryKeyCard"
                    Layout.leftMargin: 24; Layout.rightMargin: 24
                    iconName: "key"
                    title: "Dùng khóa phục hồi"
                    description: "Nhập khóa phục hồi đã lưu trước đó."
                    onActivated: AppRouter.push("/recovery-key-restore")
                }
                SecurityHeading {
                    objectName: "e2eeUnverifiedCount"
                    visible: status.unverifiedDeviceCount > 0
                    text: "Thiết bị chưa xác minh: " + status.unverifiedDeviceCount
                }
                Item { implicitHeight: 16 }
            }
        }
    }

    Component {
        id: setupComplete
        Item {
            objectName: "e2eeCompleteView"
            // Each time this view shows, home follows two seconds later; only
            // while this screen is the page on top, so that a screen opened
            // over it (a new recovery key, say) is never replaced.
            Timer {
                interval: 2000
                running: screen.StackView.status === StackView.Active
                onTriggered: AppRouter.replace("/")
            }
            ColumnLayout {
                anchors.centerIn: parent
                width: Math.min(parent.width - 48, 420)
                spacing: 12
                SecurityHeroIcon { Layout.alignment: Qt.AlignHCenter; iconName: "check_circle"; tint: Theme.success }
                SecurityHeading { title: true; text: "Thiết lập hoàn tất!" }
                SecurityHeading { text: "Tin nhắn của bạn được bảo vệ" }
            }
        }
    }

    Component {
        id: failed
        Item {
            objectName: "e2eeErrorView"
            ColumnLayout {
                anchors.centerIn: parent
                width: Math.min(parent.width - 48, 420)
                spacing: 12
                SecurityHeroIcon { Layout.alignment: Qt.AlignHCenter; iconName: "error_outline"; tint: Theme.error; size: 72 }
                SecurityHeading { title: true; text: "Đã xảy ra lỗi" }
                SecurityHeading {
                    objectName: "e2eeErrorText"
                    visible: text.length > 0
                    font.pixelSize: 13
                    // No error is known before the first check ends.
                    text: status.error ?? ""
                }
                VeskaButton {
                    objectName: "e2eeRetry"
                    Layout.alignment: Qt.AlignHCenter
                    text: "Thử lại"
                    pressedAction: () => status.checkSetupStatus()
                }
            }
        }
    }
}
