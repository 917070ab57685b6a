import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Security
import Tessaly.Widgets

// The account's message keys for this device: with the recovery key, the
// security passphrase or a verification with another signed-in device.
Item {
    id: screen
    objectName: "recoveryKeyRestoreScreen"

    // 0 recovery key, 1 passphrase, 2 another device.
    property int initialTabIndex: 0
    // The navigator's depth under an open verification page, -1 without one.
    property int verificationDepth: -1

    RecoveryKeyRestoreController {
        id: controller
        objectName: "recoveryKeyRestoreController"
        view: screen
        onHomeRequested: AppRouter.go("/")
        onDeviceVerificationRequested: deviceId => {
            screen.verificationDepth = AppRouter.depth
            AppRouter.push("/verify-device/" + encodeURIComponent(deviceId))
        }
    }

    Connections {
        target: AppRouter
        function onChanged() {
            if (screen.verificationDepth >= 0 && AppRouter.depth <= screen.verificationDepth) {
                screen.verificationDepth = -1
                controller.deviceVerificationClosed()
            }
        }
    }

    Component.onCompleted: Qt.callLater(controller.loadOtherDevices)

    Rectangle {
        anchors.fill: parent
        color: Theme.background
    }

    Rectangle {
        id: bar
        width: parent.width
        height: 56 + tabs.height
        color: Theme.primary
        ToolButton {
            objectName: "restoreBack"
            x: 4
            y: 8
            contentItem: VeskaIcon { name: "arrow_back"; color: "white" }
            onClicked: AppRouter.pop()
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            y: 16
            text: "Khôi phục bảo mật"
            font.family: Theme.fontFamily
            font.pixelSize: 16
            font.weight: Font.DemiBold
            color: "white"
        }
        TabBar {
            id: tabs
            objectName: "restoreTabs"
            anchors.bottom: parent.bottom
            width: parent.width
            currentIndex: pages.currentIndex
            background: Item {}
            Repeater {
                model: ["Khóa", "Mật khẩu", "Thiết bị khác"]
                TabButton {
                    id: tab
                    required property string modelData
                    text: modelData
                    // Drawn on the bar's accent, not on the style's light tab.
                    palette.buttonText: Theme.onPrimary
                    palette.windowText: Theme.onPrimary
                    background: Rectangle { color: tab.checked ? Qt.alpha(Theme.onPrimary, 0.16) : "transparent" }
                    onClicked: pages.currentIndex = TabBar.index
                }
            }
        }
    }

    SwipeView {
        id: pages
        objectName: "restorePages"
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        clip: true
        currentIndex: Math.max(0, Math.min(2, screen.initialTabIndex))

        ScrollView {
            contentWidth: availableWidth
            ColumnLayout {
                width: Math.min(parent.width - 48, 560)
                x: (parent.width - width) / 2
                spacing: 14
                Item { implicitHeight: 8 }
                RestoreTabHeader {
                    iconName: "key"
                    title: "Nhập khóa phục hồi"
                    description: "Nhập khóa 48 ký tự (bắt đầu bằng Es...) mà bạn đã lưu khi thiết lập mã hóa."
                    slow: controller.slow
                    error: controller.errorText
                }
                TextArea {
                    id: keyField
                    objectName: "restoreKeyField"
                    Layout.fillWidth: true
                    Layout.preferredHeight: Math.max(implicitHeight, 84)
                    placeholderText: "EsXX XXXX XXXX XXXX..."
                    wrapMode: TextEdit.Wrap
                    font.family: "monospace"
                    font.pixelSize: 15
                    font.letterSpacing: 1.2
                    onTextChanged: controller.clearError()
                }
                RestoreActionButton {
                    objectName: "restoreWithKey"
                    restoring: controller.restoring
                    onTriggered: controller.restoreWithKey(keyField.text)
                }
                SecurityNote {
                    iconName: "help_outline"
                    tint: "#3B82F6"
                    text: "<b>Không tìm thấy khóa?</b><br>Kiểm tra file đã lưu hoặc trình quản lý mật khẩu."
                    textFormat: Text.StyledText
                }
                RestoreResetLink { enabled: !controller.restoring }
                Item { implicitHeight: 16 }
            }
        }

        ScrollView {
            contentWidth: availableWidth
            ColumnLayout {
                width: Math.min(parent.width - 48, 560)
                x: (parent.width - width) / 2
                spacing: 14
                Item { implicitHeight: 8 }
                RestoreTabHeader {
                    iconName: "lock"
                    title: "Nhập cụm từ bảo mật"
                    description: "Nhập mật khẩu hoặc cụm từ bảo mật bạn đã đặt cho tài khoản này."
                    slow: controller.slow
                    error: controller.errorText
                }
                SecurityPasswordField {
                    id: passphraseField
                    objectName: "restorePassphraseField"
                    placeholderText: "Nhập mật khẩu bảo mật..."
                    onTextEdited: controller.clearError()
                    onAccepted: if (!controller.restoring) controller.restoreWithPassphrase(text)
                }
                RestoreActionButton {
                    objectName: "restoreWithPassphrase"
                    restoring: controller.restoring
                    onTriggered: controller.restoreWithPassphrase(passphraseField.text)
                }
                SecurityNote {
                    iconName: "help_outline"
                    tint: "#3B82F6"
                    text: "<b>Quên mật khẩu?</b><br>Nếu bạn quên mật khẩu, hãy thử sử dụng Khóa phục hồi (Recovery Key)."
                    textFormat: Text.StyledText
                }
                RestoreResetLink { enabled: !controller.restoring }
                Item { implicitHeight: 16 }
            }
        }

        Item {
            BusyIndicator {
                objectName: "restoreDevicesLoading"
                anchors.centerIn: parent
                visible: controller.loadingDevices
                running: visible
            }
            ColumnLayout {
                objectName: "restoreNoDevices"
                visible: !controller.loadingDevices && controller.devices.length === 0
                anchors.centerIn: parent
                width: Math.min(parent.width - 48, 460)
                spacing: 12
                SecurityHeroIcon { Layout.alignment: Qt.AlignHCenter; iconName: "devices"; size: 72 }
                SecurityHeading { title: true; font.pixelSize: 18; text: "Không tìm thấy thiết bị khác" }
                SecurityHeading { text: "Bạn cần có ít nhất một thiết bị khác đang đăng nhập để xác thực." }
                Button {
                    objectName: "restoreRefreshDevices"
                    Layout.alignment: Qt.AlignHCenter
                    icon.source: "qrc:/qt/qml/Tessaly/Widgets/icons/refresh.svg"
                    text: "Làm mới"
                    onClicked: controller.loadOtherDevices()
                }
                RestoreResetLink { Layout.alignment: Qt.AlignHCenter; enabled: !controller.restoring }
            }
            ListView {
                id: deviceList
                objectName: "restoreDeviceList"
                visible: !controller.loadingDevices && controller.devices.length > 0
                anchors.fill: parent
                anchors.margins: 16
                spacing: 12
                model: controller.devices
                // Pulling past the top reloads the list.
                onDragEnded: if (contentY < -60) controller.loadOtherDevices()
                header: ColumnLayout {
                    width: deviceList.width
                    spacing: 12
                    RestoreTabHeader {
                        iconName: "phonelink_lock"
                        title: "Xác thực từ thiết bị khác"
                        description: "Chọn thiết bị đang mở ứng dụng để nhận tín hiệu xác thực chéo (Emoji SAS hoặc mã QR). Danh sách đã được sắp xếp theo thiết bị vừa hoạt động gần nhất."
                    }
                    VeskaButton {
                        objectName: "restoreRequestFirstDevice"
                        Layout.fillWidth: true
                        Layout.bottomMargin: 12
                        iconName: "send"
                        readonly property var first: controller.devices.length > 0 ? controller.devices[0] : null
                        text: first ? "Gửi yêu cầu tới " + first.displayName + " (" + first.deviceId + ")" : ""
                        pressedAction: first ? () => controller.openDeviceVerification(first.deviceId) : null
                    }
                }
                delegate: Rectangle {
                    required property var modelData
                    width: deviceList.width
                    implicitHeight: deviceRow.implicitHeight + 24
                    radius: 12
                    color: Theme.surface
                    border.color: modelData.verified ? Theme.success : Theme.border
                    RowLayout {
                        id: deviceRow
                        anchors.fill: parent
                        anchors.margins: 12
                        spacing: 12
                        SecurityHeroIcon {
                            size: 40
                            iconName: modelData.verified ? "verified_user" : "devices"
                            tint: modelData.verified ? Theme.success : Theme.primary
                        }
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 2
                            RowLayout {
                                Text {
                                    text: modelData.displayName
                                    textFormat: Text.PlainText
                                    font.family: Theme.fontFamily
                                    font.pixelSize: 15
                                    font.bold: true
                                    color: Theme.textPrimary
                                }
                                Rectangle {
                                    visible: modelData.verified
                                    implicitWidth: badge.implicitWidth + 12
                                    implicitHeight: badge.implicitHeight + 4
                                    radius: height / 2
                                    color: Qt.alpha(Theme.success, 0.15)
                                    Text {
                                        id: badge
                                        anchors.centerIn: parent
                                        text: "Đã xác thực"
                                        font.family: Theme.fontFamily
                                        font.pixelSize: 11
                                        color: Theme.success
                                    }
                                }
                            }
                            Text {
                                Layout.fillWidth: true
                                text: modelData.detail
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                font.family: Theme.fontFamily
                                font.pixelSize: 12
                                color: Theme.textSecondary
                            }
                            Text {
                                visible: modelData.activity.length > 0
                                text: modelData.activity
                                textFormat: Text.PlainText
                                font.family: Theme.fontFamily
                                font.pixelSize: 12
                                color: Theme.accentText
                            }
                        }
                        VeskaIcon { implicitWidth: 18; implicitHeight: 18; name: "chevron_right"; color: Theme.textSecondary }
                    }
                    MouseArea {
                        anchors.fill: parent
                        cursorShape: Qt.PointingHandCursor
                        onClicked: controller.openDeviceVerification(modelData.deviceId)
                    }
                }
                footer: RestoreResetLink { enabled: !controller.restoring }
            }
        }
    }
}
