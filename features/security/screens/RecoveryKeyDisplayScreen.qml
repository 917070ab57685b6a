import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Security
import Tessaly.Widgets

// The recovery key stored on this device, with advice on keeping it.
Item {
    id: screen
    objectName: "recoveryKeyDisplayScreen"

    // The route's fixed parameter; nothing reads it.
    property bool flag: false

    RecoveryKeyDisplayController {
        id: controller
        objectName: "recoveryKeyDisplayController"
        view: screen
        onShareConfirmationRequested: shareDialog.open()
    }

    Component.onCompleted: controller.load()

    Rectangle {
        anchors.fill: parent
        color: Theme.background
    }

    VeskaAppBar {
        id: bar
        width: parent.width
        title: "Recovery Key"
    }

    BusyIndicator {
        objectName: "recoveryDisplayLoading"
        anchors.centerIn: parent
        visible: controller.loading
        running: visible
        palette.dark: Theme.primary
    }

    ScrollView {
        visible: !controller.loading
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        contentWidth: availableWidth

        ColumnLayout {
            width: Math.min(parent.width - 48, 560)
            x: (parent.width - width) / 2
            spacing: 16
            Item { implicitHeight: 8 }
            SecurityHeroIcon { Layout.alignment: Qt.AlignHCenter; iconName: "key"; size: 80 }
            SecurityHeading { title: true; text: "Your Recovery Key" }
            SecurityHeading { text: "This key can be used to restore access to your encrypted messages. Keep it safe and never share it with anyone." }

            Rectangle {
                Layout.fillWidth: true
                implicitHeight: card.implicitHeight + 32
                radius: 12
                color: Theme.surface
                border.color: Theme.border
                ColumnLayout {
                    id: card
                    anchors.fill: parent
                    anchors.margins: 16
                    RowLayout {
                        RecoveryKeyText {
                            objectName: "recoveryDisplayKey"
                            font.family: "Roboto"
                            font.letterSpacing: 1.5
                            text: controller.shownKey
                        }
                        ToolButton {
                            id: toggleButton
                            objectName: "recoveryDisplayToggle"
                            PlainToolTip {
                                visible: toggleButton.hovered
                                text: controller.keyVisible ? "Hide key" : "Show key"
                            }
                            contentItem: VeskaIcon {
                                name: controller.keyVisible ? "visibility_off" : "visibility"
                                color: Theme.textSecondary
                            }
                            onClicked: controller.toggleKeyVisibility()
                        }
                    }
                    Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: Theme.border }
                    RowLayout {
                        Button {
                            objectName: "recoveryDisplayCopy"
                            Layout.fillWidth: true
                            Layout.preferredWidth: 1
                            flat: true
                            icon.source: controller.copied ? "qrc:/qt/qml/Tessaly/Widgets/icons/check.svg"
                                                           : "qrc:/qt/qml/Tessaly/Widgets/icons/copy.svg"
                            icon.color: controller.copied ? Theme.success : Theme.primary
                            palette.buttonText: controller.copied ? Theme.success : Theme.accentText
                            text: controller.copied ? "Copied!" : "Copy"
                            onClicked: controller.copy()
                        }
                        Button {
                            objectName: "recoveryDisplayShare"
                            Layout.fillWidth: true
                            Layout.preferredWidth: 1
                            flat: true
                            icon.source: "qrc:/qt/qml/Tessaly/Widgets/icons/share.svg"
                            icon.color: Theme.primary
                            palette.buttonText: Theme.accentText
                            text: "Share"
                            onClicked: controller.share()
                        }
                    }
                }
            }

            SecurityNote {
                iconName: "warning"
                tint: Theme.warning
                text: "<b>Important Security Warning</b><br>• Never share this key with anyone<br>• Veska staff will never ask for this key<br>• Anyone with this key can read your messages<br>• If you lose this key, you may lose access to old messages"
                textFormat: Text.StyledText
            }

            Text {
                text: "How to Store Your Key Safely"
                font.family: Theme.fontFamily
                font.pixelSize: 16
                font.bold: true
                color: Theme.textPrimary
            }
            Repeater {
                model: [
                    { icon: "key", title: "Password Manager", description: "Store in your password manager app", recommended: true },
                    { icon: "notes", title: "Written Backup", description: "Write it down and store in a safe place", recommended: true },
                    { icon: "cloud_off", title: "Unencrypted Cloud", description: "Regular cloud storage (Google Drive, iCloud)", recommended: false },
                    { icon: "email_outline", title: "Plain Email", description: "Sending via unencrypted email", recommended: false }
                ]
                RowLayout {
                    required property var modelData
                    readonly property color tone: modelData.recommended ? Theme.success : Theme.warning
                    Layout.fillWidth: true
                    spacing: 12
                    SecurityHeroIcon { size: 40; iconName: modelData.icon; tint: parent.tone }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 2
                        Text { text: modelData.title; textFormat: Text.PlainText; font.family: Theme.fontFamily; font.pixelSize: 14; font.weight: Font.DemiBold; color: Theme.textPrimary }
                        Text { Layout.fillWidth: true; wrapMode: Text.Wrap; text: modelData.description; textFormat: Text.PlainText; font.family: Theme.fontFamily; font.pixelSize: 12; color: Theme.textSecondary }
                    }
                    VeskaIcon {
                        implicitWidth: 20
                        implicitHeight: 20
                        name: modelData.recommended ? "check_circle" : "cancel"
                        color: parent.tone
                    }
                }
            }
            VeskaButton {
                objectName: "recoveryDisplayDone"
                Layout.fillWidth: true
                text: "Done"
                pressedAction: () => AppRouter.pop()
            }
            Item { implicitHeight: 16 }
        }
    }

    SecurityDialog {
        id: shareDialog
        objectName: "recoveryShareDialog"
        property bool confirmed: false
        width: parent ? Math.min(parent.width - 48, 440) : 0
        title: "Chia sẻ Khóa Khôi phục?"
        onAboutToShow: confirmed = false
        onClosed: if (confirmed) controller.confirmShare()
        contentItem: SecurityDialogText {
            text: "Khóa khôi phục là dữ liệu cực kỳ nhạy cảm. Chỉ chia sẻ với chính bạn (ví dụ: lưu vào ứng dụng quản lý mật khẩu an toàn).\n\nBất kỳ ai có khóa này đều có thể giải mã và đọc tin nhắn của bạn."
        }
        footer: RowLayout {
            Item { Layout.fillWidth: true }
            Button {
                objectName: "recoveryShareCancel"
                Layout.bottomMargin: 12
                flat: true
                text: "Hủy"
                onClicked: shareDialog.close()
            }
            Button {
                objectName: "recoveryShareConfirm"
                Layout.rightMargin: 12
                Layout.bottomMargin: 12
                highlighted: true
                text: "Tiếp tục Chia sẻ"
                onClicked: {
                    shareDialog.confirmed = true
                    shareDialog.close()
                }
            }
        }
    }
}
