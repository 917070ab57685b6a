import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Security

// The account's devices and sessions: this device apart from the others,
// their keys, renaming, verification and sign-out.
Rectangle {
    id: root
    objectName: "sessionManagementScreen"
    color: Theme.background

    // A verification pushed from here reloads the list when the user comes back.
    property bool reloadOnReturn: false

    SessionManagementController {
        id: controller
        objectName: "sessionController"
        view: root
        onConfirmationRequested: (title, body, confirmLabel) => dialogs.confirm(title, body, confirmLabel)
        onPasswordRequested: actionText => dialogs.askPassword(actionText)
        onBrowserConfirmationRequested: dialogs.askBrowser()
    }
    // After the first frame.
    Component.onCompleted: Qt.callLater(controller.load)

    StackView.onActivated: {
        if (reloadOnReturn) {
            reloadOnReturn = false
            controller.load()
        }
    }

    function verify(deviceId) {
        reloadOnReturn = true
        AppRouter.push("/verify-device/" + encodeURIComponent(deviceId))
    }

    VeskaAppBar {
        id: bar
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        title: {
            switch (L10n.languageCode) {
            case "vi": return "Quản lý thiết bị & Phiên đăng nhập"
            case "zh": return "设备与登录会话管理"
            case "km": return "ការគ្រប់គ្រងឧបករណ៍ និងសម័យចូល"
            default: return "Device & Session Management"
            }
        }

        ToolButton {
            objectName: "sessionsRefresh"
            ToolTip.visible: hovered
            ToolTip.text: "Tải lại danh sách thiết bị"
            contentItem: VeskaIcon { name: "refresh"; color: bar.titleColor }
            onClicked: controller.load()
        }
    }

    Item {
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom

        VerificationStatusView {
            objectName: "sessionsLoading"
            visible: controller.loading
            busy: true
            text: "Đang tải danh sách thiết bị & phiên đăng nhập..."
        }

        VerificationStatusView {
            objectName: "sessionsError"
            visible: !controller.loading && controller.errorText.length > 0
            iconName: "error_outline"
            iconColor: Theme.error
            title: controller.errorText
            titleColor: Theme.error

            VerificationActionButton {
                objectName: "sessionsRetry"
                iconName: "refresh"
                text: "Thử lại"
                onClicked: controller.load()
            }
        }

        // The other sessions are the list's lines, made only in sight; this
        // device and the headings above them are its header.
        ListView {
            id: list
            objectName: "sessionsList"
            visible: !controller.loading && controller.errorText.length === 0
            anchors.fill: parent
            clip: true
            spacing: 12
            reuseItems: true
            // No current line: the view would give it the keyboard.
            onCurrentIndexChanged: if (currentIndex !== -1) currentIndex = -1
            // Pulling the list down reloads it.
            onDragEnded: if (contentY - originY < -72) controller.load()

            // What the header's widgets take as their controller, a name of their own.
            readonly property var sessions: controller
            readonly property real columnWidth: Math.min(width - 32, 860)
            readonly property real columnX: (width - columnWidth) / 2

            model: KeyedRows {
                keyField: "deviceId"
                rows: controller.otherSessions
            }
            delegate: OtherSessionCard {
                required property var modelData
                x: list.columnX
                width: list.columnWidth
                session: modelData
                selectionMode: controller.selectionMode
                removalRunning: controller.removalRunning
                onToggle: controller.toggleSelection(modelData.deviceId)
                onRename: dialogs.rename(modelData.deviceId, modelData.displayName)
                onShowKeys: keySheet.show(modelData)
                onVerify: root.verify(modelData.deviceId)
                onSignOut: controller.removeSession(modelData.deviceId)
            }

            header: Item {
                width: list.width
                implicitHeight: top.implicitHeight + 16 + list.spacing
                ColumnLayout {
                    id: top
                    width: list.columnWidth
                    x: list.columnX
                    y: 16
                    spacing: 12
                    Rectangle {
                        objectName: "unverifiedWarning"
                        visible: controller.unverifiedCount > 0
                        Layout.fillWidth: true
                        Layout.preferredHeight: warningRow.implicitHeight + 24
                        radius: 12
                        color: "#FFF8E1"
                        border.color: "#FFB300"
                        RowLayout {
                            id: warningRow
                            anchors.fill: parent
                            anchors.margins: 12
                            spacing: 12
                            VeskaIcon { width: 24; height: 24; name: "warning"; color: "#FFA000" }
                            ColumnLayout {
                                Layout.fillWidth: true
                                spacing: 2
                                Text {
                                    objectName: "unverifiedWarningTitle"
                                    Layout.fillWidth: true
                                    wrapMode: Text.Wrap
                                    text: "Có " + controller.unverifiedCount + " thiết bị chưa xác thực bảo mật"
                                    textFormat: Text.PlainText
                                    color: "#8D6E00"
                                    font.family: Theme.fontFamily
                                    font.pixelSize: 14
                                    font.bold: true
                                }
                                Text {
                                    Layout.fillWidth: true
                                    wrapMode: Text.Wrap
                                    text: "Hãy xác thực chéo giữa các thiết bị để đảm bảo an toàn mã hóa đầu cuối E2EE."
                                    color: "#8D6E00"
                                    font.family: Theme.fontFamily
                                    font.pixelSize: 12
                                }
                            }
                        }
                    }

                    SessionSectionHeader {
                        visible: controller.currentSession.deviceId !== undefined
                        text: "THIẾT BỊ NÀY"
                    }
                    CurrentSessionCard {
                        objectName: "currentSessionCard"
                        visible: controller.currentSession.deviceId !== undefined
                        Layout.fillWidth: true
                        session: controller.currentSession
                        userId: controller.accountUserId
                        homeserver: controller.homeserverText
                        encryption: controller.encryptionText
                        keySyncRunning: controller.keySyncRunning
                        onCopyId: controller.copy(session.deviceId, "Đã sao chép ID thiết bị này!", 2000)
                        onRename: dialogs.rename(session.deviceId, session.displayName)
                        onShowKeys: keySheet.show(session)
                        onSyncKeys: controller.syncDeviceKeys()
                    }

                    RowLayout {
                        Layout.fillWidth: true
                        SessionSectionHeader {
                            objectName: "otherSessionsHeader"
                            Layout.fillWidth: true
                            text: "CÁC PHIÊN ĐĂNG NHẬP KHÁC (" + controller.otherSessions.length + ")"
                        }
                        SessionBulkActions {
                            visible: controller.otherSessions.length > 0
                            controller: list.sessions
                        }
                    }

                    SessionSelectionToolbar {
                        visible: controller.selectionMode && controller.otherSessions.length > 0
                        Layout.fillWidth: true
                        controller: list.sessions
                    }
                }
            }
            footer: Item {
                width: list.width
                height: noOthers.visible ? noOthers.height + 16 : 16
                Rectangle {
                    id: noOthers
                    objectName: "noOtherSessions"
                    visible: controller.otherSessions.length === 0
                    x: list.columnX
                    width: list.columnWidth
                    height: 120
                    radius: 12
                    color: Theme.surface
                    border.color: Theme.border
                    Column {
                        anchors.centerIn: parent
                        spacing: 8
                        VeskaIcon {
                            anchors.horizontalCenter: parent.horizontalCenter
                            width: 36
                            height: 36
                            name: "devices"
                            color: Theme.textSecondary
                        }
                        Text {
                            text: "Không có thiết bị hoặc phiên đăng nhập nào khác"
                            color: Theme.textSecondary
                            font.family: Theme.fontFamily
                            font.pixelSize: 14
                        }
                    }
                }
            }
        }
    }

    SessionKeyDetailsSheet {
        id: keySheet
        objectName: "sessionKeySheet"
        controller: controller
    }

    SessionDialogs {
        id: dialogs
        controller: controller
    }
}
