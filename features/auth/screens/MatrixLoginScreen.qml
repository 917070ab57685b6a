import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Auth
import Tessaly.Widgets

// A plain password sign-in to any Matrix homeserver, with discovery and the
// way to registration. Its texts are the same in every language.
FocusScope {
    id: screen
    objectName: "matrixLoginScreen"

    property bool passwordShown: false

    MatrixLoginController {
        id: controller
        navigationDepth: AppRouter.depth
        onLeaveForHome: AppRouter.go("/")
        onSnackBarRequested: message => SnackBar.show(screen, message, 4000)
        onRegistrationRequested: location => AppRouter.push(location)
    }
    // After the first frame, as the session may take a while to start.
    Component.onCompleted: Qt.callLater(controller.start)

    Rectangle {
        anchors.fill: parent
        color: Theme.background
    }

    Flickable {
        id: scroller
        anchors.fill: parent
        contentHeight: form.implicitHeight + 64
        clip: true
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: form
            x: 24
            y: 32
            width: scroller.width - 48
            spacing: 16

            VeskaIcon {
                Layout.alignment: Qt.AlignHCenter
                Layout.preferredWidth: 80
                Layout.preferredHeight: 80
                name: "chat_bubble"
                color: Theme.primary
            }
            Text {
                objectName: "matrixLoginTitle"
                Layout.alignment: Qt.AlignHCenter
                text: "Tessaly@Orvex"
                color: Theme.textPrimary
                font.family: Theme.fontFamily
                font.pixelSize: 26
                font.weight: Font.Bold
            }
            Text {
                objectName: "matrixLoginSubtitle"
                Layout.alignment: Qt.AlignHCenter
                text: "Đăng nhập với Matrix"
                color: Theme.textSecondary
                font.family: Theme.fontFamily
                font.pixelSize: 15
            }

            AuthFormField {
                objectName: "homeserverField"
                label: "Homeserver"
                placeholderText: controller.homeserverHint
                iconName: "dns"
                text: controller.homeserver
                onTextChanged: controller.homeserver = text
                onAccepted: controller.discover()
                errorText: controller.homeserverEmpty ? "Vui lòng nhập homeserver" : ""

                BusyIndicator {
                    objectName: "discoveryIndicator"
                    // The default ring is drawn in a dark tone that vanishes on dark themes.
                    palette.dark: Theme.primary
                    visible: controller.busy
                    running: visible
                    width: 20
                    height: 20
                }
                ToolButton {
                    objectName: "discoverButton"
                    visible: !controller.busy
                    width: 36
                    height: 36
                    ToolTip.visible: hovered
                    ToolTip.text: "Discover homeserver"
                    contentItem: VeskaIcon { name: "search"; color: Theme.primary }
                    onClicked: controller.discover()
                }
            }

            Rectangle {
                objectName: "discoveredCard"
                visible: controller.hasDiscovered
                Layout.fillWidth: true
                implicitHeight: discoveredRow.implicitHeight + 24
                radius: 12
                color: Theme.surface
                border.width: 1
                border.color: Theme.border
                RowLayout {
                    id: discoveredRow
                    anchors.fill: parent
                    anchors.margins: 12
                    spacing: 8
                    VeskaIcon {
                        Layout.preferredWidth: 20
                        Layout.preferredHeight: 20
                        name: "check_circle"
                        color: Theme.primary
                    }
                    Text {
                        objectName: "discoveredBaseUrl"
                        Layout.fillWidth: true
                        text: controller.discoveredBaseUrl
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        color: Theme.textPrimary
                        font.family: Theme.fontFamily
                        font.pixelSize: 14
                    }
                }
            }

            AuthFormField {
                id: usernameField
                objectName: "usernameField"
                label: "Tên đăng nhập"
                placeholderText: controller.usernameHint
                iconName: "person"
                errorText: controller.usernameEmpty ? "Vui lòng nhập tên đăng nhập" : ""
                onAccepted: passwordField.input.forceActiveFocus()
            }

            AuthFormField {
                id: passwordField
                objectName: "passwordField"
                label: "Mật khẩu"
                iconName: "lock"
                echoMode: screen.passwordShown ? TextInput.Normal : TextInput.Password
                errorText: controller.passwordEmpty ? "Vui lòng nhập mật khẩu" : ""
                onAccepted: controller.login(usernameField.text, passwordField.text)

                ToolButton {
                    objectName: "passwordVisibilityButton"
                    width: 36
                    height: 36
                    contentItem: VeskaIcon {
                        name: screen.passwordShown ? "visibility_off" : "visibility"
                        color: Theme.textSecondary
                    }
                    onClicked: screen.passwordShown = !screen.passwordShown
                }
            }

            Rectangle {
                objectName: "authErrorCard"
                visible: controller.authError.length > 0
                Layout.fillWidth: true
                implicitHeight: errorRow.implicitHeight + 24
                radius: 12
                color: Theme.error
                RowLayout {
                    id: errorRow
                    anchors.fill: parent
                    anchors.margins: 12
                    spacing: 8
                    VeskaIcon {
                        Layout.preferredWidth: 20
                        Layout.preferredHeight: 20
                        name: "error_outline"
                        color: Theme.onError
                    }
                    Text {
                        objectName: "authErrorText"
                        Layout.fillWidth: true
                        text: controller.authError
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        color: Theme.onError
                        font.family: Theme.fontFamily
                        font.pixelSize: 14
                    }
                }
            }

            VeskaButton {
                objectName: "loginButton"
                Layout.fillWidth: true
                text: controller.authLoading ? "" : "Đăng nhập"
                pressedAction: controller.authLoading
                               ? null
                               : () => controller.login(usernameField.text, passwordField.text)
                BusyIndicator {
                    objectName: "loginSpinner"
                    anchors.centerIn: parent
                    visible: controller.authLoading
                    running: visible
                    width: 24
                    height: 24
                    palette.dark: "white"
                }
            }

            VeskaButton {
                objectName: "openRegistrationButton"
                Layout.alignment: Qt.AlignHCenter
                variant: VeskaButton.Text
                text: "Chưa có tài khoản? Đăng ký"
                pressedAction: controller.busy ? null : () => controller.openRegistration()
            }
        }
    }
}
