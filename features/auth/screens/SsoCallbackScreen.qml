import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Auth

// Signs in with the login token of a link, or one the user pastes; the
// account it brings back is kept once the user confirmed it.
Rectangle {
    id: root

    property string homeserverUrl: ""
    property string loginToken: ""

    color: Theme.background

    SsoCallbackController {
        id: controller
        homeserverUrl: root.homeserverUrl
        loginToken: root.loginToken
        onSignedIn: AppRouter.go("/")
    }

    // The route's token is used once the first frame is on screen.
    Component.onCompleted: Qt.callLater(controller.begin)

    ScrollView {
        anchors.fill: parent
        contentWidth: availableWidth

        ColumnLayout {
            width: Math.min(440, parent.width - 48)
            x: (parent.width - width) / 2
            spacing: 16

            Item { Layout.preferredHeight: 48 }

            VeskanLogo {
                size: 72
                Layout.alignment: Qt.AlignHCenter
            }

            Text {
                objectName: "ssoCallbackTitle"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                color: Theme.textPrimary
                font: Theme.headlineSmall
                text: "Orvex SSO Authentication"
            }

            Text {
                objectName: "ssoCallbackServer"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WrapAnywhere
                color: Theme.textSecondary
                font: Theme.bodyMedium
                text: "Xác thực tài khoản qua máy chủ Matrix (" + controller.activeHomeserver + ")"
                textFormat: Text.PlainText
            }

            SsoAccountConfirmation {
                question: controller.account
                Layout.fillWidth: true
            }

            ColumnLayout {
                objectName: "ssoCallbackProcessing"
                visible: controller.processing && !controller.account.asking
                Layout.fillWidth: true
                spacing: 12

                BusyIndicator {
                    running: parent.visible
                    Layout.alignment: Qt.AlignHCenter
                }

                Text {
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.WordWrap
                    color: Theme.textPrimary
                    font: Theme.bodyMedium
                    text: "Đang xử lý đăng nhập tài khoản Orvex..."
                }
            }

            Rectangle {
                objectName: "ssoCallbackError"
                visible: !controller.processing && controller.hasError
                Layout.fillWidth: true
                implicitHeight: errorRow.implicitHeight + 24
                radius: 8
                color: Qt.rgba(Theme.error.r, Theme.error.g, Theme.error.b, 0.1)
                border.color: Qt.rgba(Theme.error.r, Theme.error.g, Theme.error.b, 0.3)

                RowLayout {
                    id: errorRow
                    anchors.fill: parent
                    anchors.margins: 12
                    spacing: 8

                    VeskaIcon {
                        name: "error_outline"
                        color: Theme.error
                        Layout.preferredWidth: 20
                        Layout.preferredHeight: 20
                        Layout.alignment: Qt.AlignTop
                    }

                    Text {
                        objectName: "ssoCallbackErrorText"
                        Layout.fillWidth: true
                        wrapMode: Text.WrapAnywhere
                        color: Theme.error
                        font: Theme.bodyMedium
                        text: controller.errorText
                        textFormat: Text.PlainText
                    }
                }
            }

            Text {
                objectName: "ssoCallbackPrompt"
                visible: !controller.processing && !controller.hasError
                Layout.fillWidth: true
                wrapMode: Text.WordWrap
                color: Theme.textPrimary
                font: Theme.bodyMedium
                text: "Vui lòng nhập Login Token được cấp từ hệ thống SSO:"
            }

            ColumnLayout {
                visible: !controller.processing
                Layout.fillWidth: true
                spacing: 4

                Label {
                    objectName: "ssoCallbackFieldLabel"
                    color: Theme.textSecondary
                    font: Theme.labelMedium
                    text: controller.hasError ? "Hoặc dán Matrix Login Token" : "Matrix Login Token"
                    textFormat: Text.PlainText
                }

                TextField {
                    id: tokenField
                    PlainPlaceholder { field: tokenField }
                    objectName: "ssoCallbackToken"
                    Layout.fillWidth: true
                    leftPadding: 40
                    placeholderText: controller.hasError ? "slt_..." : "Nhập token từ SSO redirect..."
                    onAccepted: controller.submit(text)

                    VeskaIcon {
                        name: "key"
                        color: Theme.textSecondary
                        width: 20
                        height: 20
                        x: 12
                        anchors.verticalCenter: parent.verticalCenter
                    }
                }
            }

            VeskaButton {
                objectName: "ssoCallbackSubmit"
                visible: !controller.processing
                Layout.fillWidth: true
                Layout.preferredHeight: 48
                text: controller.hasError ? "Tiếp tục với Token này" : "Đăng nhập"
                pressedAction: () => controller.submit(tokenField.text)
            }

            VeskaButton {
                objectName: "ssoCallbackBack"
                visible: !controller.processing
                variant: VeskaButton.Text
                iconName: controller.hasError ? "arrow_back" : ""
                Layout.alignment: Qt.AlignHCenter
                text: "Quay lại trang Đăng nhập"
                pressedAction: () => AppRouter.go("/login")
            }
        }
    }
}
