import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Auth
import Tessaly.Widgets

// Creates a Matrix account on a homeserver the user names, after checking
// that the homeserver lets users register.
FocusScope {
    id: screen
    objectName: "registerScreen"

    // From the route's query; absent leaves the public homeserver in the field.
    property var homeserver

    RegisterController {
        id: controller
        onRegistered: AppRouter.go("/")
    }
    Component.onCompleted: controller.start(screen.homeserver)

    Rectangle {
        anchors.fill: parent
        color: Theme.background
    }

    Rectangle {
        id: appBar
        anchors.top: parent.top
        width: parent.width
        height: 56
        color: Theme.appBarBackground

        ToolButton {
            objectName: "registerBack"
            anchors.left: parent.left
            anchors.leftMargin: 4
            anchors.verticalCenter: parent.verticalCenter
            contentItem: VeskaIcon { name: "arrow_back"; color: Theme.appBarForeground }
            onClicked: AppRouter.go("/login")
        }
        Text {
            objectName: "registerTitle"
            anchors.centerIn: parent
            text: L10n.registerMatrixAccount
            textFormat: Text.PlainText
            color: Theme.appBarForeground
            font.family: Theme.fontFamily
            font.pixelSize: 16
            font.weight: Font.DemiBold
        }
    }

    Flickable {
        id: scroller
        anchors.top: appBar.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        contentHeight: form.implicitHeight + 48
        clip: true
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: form
            x: 24
            y: 24
            width: scroller.width - 48
            spacing: 16

            Text {
                objectName: "registerSubtitle"
                Layout.fillWidth: true
                text: L10n.registerMatrixAccountSubtitle
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: Theme.textSecondary
                font.family: Theme.fontFamily
                font.pixelSize: 14
            }

            AuthFormField {
                id: homeserverField
                objectName: "homeserverField"
                label: "Homeserver"
                placeholderText: controller.homeserverHint
                iconName: "dns"
                text: controller.homeserver
                onTextChanged: controller.homeserver = text
                onAccepted: controller.discover()
                errorText: controller.homeserverBlank ? L10n.enterServerAddress : ""

                BusyIndicator {
                    objectName: "checkingIndicator"
                    visible: controller.checking
                    running: visible
                    width: 20
                    height: 20
                }
                ToolButton {
                    id: checkServerButton
                    objectName: "checkServerButton"
                    visible: !controller.checking
                    width: 36
                    height: 36
                    PlainToolTip {
                        visible: checkServerButton.hovered
                        text: L10n.checkServer
                    }
                    contentItem: VeskaIcon { name: "search"; color: Theme.primary }
                    onClicked: controller.discover()
                }
            }

            RegistrationDecisionCard {
                objectName: "decisionCard"
                visible: controller.hasDecision
                Layout.fillWidth: true
                disabled: controller.decisionDisabled
                message: controller.decisionMessage
            }

            ColumnLayout {
                objectName: "registrationForm"
                visible: controller.showForm
                Layout.fillWidth: true
                spacing: 16

                AuthFormField {
                    id: usernameField
                    objectName: "usernameField"
                    label: L10n.displayName
                    iconName: "person"
                    errorText: controller.usernameBlank ? L10n.enterUsername : ""
                }
                AuthFormField {
                    id: passwordField
                    objectName: "passwordField"
                    label: L10n.password
                    iconName: "lock"
                    echoMode: TextInput.Password
                    errorText: controller.passwordEmpty ? L10n.enterPassword : ""
                }
                AuthFormField {
                    id: confirmationField
                    objectName: "confirmationField"
                    label: L10n.confirmPassword
                    iconName: "lock_outline"
                    echoMode: TextInput.Password
                    errorText: controller.confirmationDiffers ? L10n.passwordsDoNotMatch : ""
                }

                Text {
                    objectName: "uiaHint"
                    visible: text.length > 0
                    Layout.fillWidth: true
                    text: controller.uiaHint
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: Theme.textSecondary
                    font.family: Theme.fontFamily
                    font.pixelSize: 13
                }

                Text {
                    objectName: "termsLine"
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    textFormat: Text.RichText // sanitised: the app's own labels and links
                    color: Theme.textSecondary
                    font.family: Theme.fontFamily
                    font.pixelSize: 13
                    readonly property string linkStyle: "color:" + Theme.primary + "; font-weight:600; text-decoration:underline"
                    text: L10n.termsLead
                          + "<a href=\"terms\" style=\"" + linkStyle + "\">" + L10n.termsOfUse + "</a>"
                          + L10n.termsJoiner
                          + "<a href=\"privacy\" style=\"" + linkStyle + "\">" + L10n.privacyPolicy + "</a>."
                    onLinkActivated: link => link === "terms" ? controller.openTerms() : controller.openPrivacy()
                }

                VeskaButton {
                    objectName: "registerButton"
                    Layout.fillWidth: true
                    text: controller.authLoading ? "" : "Đăng ký"
                    pressedAction: controller.authLoading
                                   ? null
                                   : () => controller.submit(usernameField.text, passwordField.text,
                                                             confirmationField.text)
                    BusyIndicator {
                        objectName: "registerSpinner"
                        anchors.centerIn: parent
                        visible: controller.authLoading
                        running: visible
                        width: 24
                        height: 24
                    }
                }
            }

            Text {
                objectName: "registerError"
                readonly property string message: controller.invalidAddress ? L10n.enterValidHomeserver
                                                                            : controller.authError
                visible: message.length > 0
                Layout.fillWidth: true
                text: message
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: Theme.error
                font.family: Theme.fontFamily
                font.pixelSize: 13
            }
        }
    }
}
