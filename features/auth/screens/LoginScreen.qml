import QtQuick
import QtQuick.Controls
import Tessaly.App
import Tessaly.Auth
import Tessaly.Widgets

// Sign-in with a user name and a password, or registration, on the
// homeserver chosen here; also opened to add a further account.
Item {
    id: root

    objectName: "loginScreen"

    // The route's parameter: true when the screen adds a further account.
    property bool addAccount: false
    // A window of a laptop's usual height: the form draws tighter so that its
    // button shows without scrolling.
    readonly property bool lowWindow: height < 800

    function submit() {
        controller.submit(userNameField.text, passwordField.text)
    }

    LoginController {
        id: controller
        addAccountMode: root.addAccount
        canPop: AppRouter.depth > 1
        view: root
        primaryColor: Theme.primary
        successColor: Theme.success
        onGoRequested: location => AppRouter.go(location)
        onPopRequested: AppRouter.pop()
    }

    Component.onCompleted: controller.scheduleSessionCheck()

    // The background: the page colour with two faint circles.
    Rectangle {
        anchors.fill: parent
        color: Theme.background
        clip: true
        Rectangle {
            x: -width / 3
            y: -height / 3
            width: 320
            height: 320
            radius: 160
            color: Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, 0.06)
        }
        Rectangle {
            x: parent.width - 2 * width / 3
            y: parent.height - 2 * height / 3
            width: 360
            height: 360
            radius: 180
            color: Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, 0.05)
        }
    }

    Item {
        id: appBar
        anchors.left: parent.left
        anchors.right: parent.right
        height: 56

        ToolButton {
            objectName: "loginBack"
            anchors.left: parent.left
            anchors.leftMargin: 4
            anchors.verticalCenter: parent.verticalCenter
            contentItem: VeskaIcon { name: "arrow_back"; color: Theme.textPrimary }
            onClicked: controller.goBack()
        }
        Text {
            textFormat: Text.PlainText
            objectName: "loginTitle"
            anchors.centerIn: parent
            text: controller.addAccountMode ? L10n.addNewAccount
                                            : controller.loginTabSelected ? L10n.login : L10n.registerAction
            color: Theme.textPrimary
            font.family: Theme.fontFamily
            font.pixelSize: 17
            font.weight: Font.DemiBold
        }
        ToolButton {
            objectName: "loginLanguageButton"
            anchors.right: parent.right
            anchors.rightMargin: 4
            anchors.verticalCenter: parent.verticalCenter
            contentItem: VeskaIcon { name: "language"; color: Theme.textPrimary }
            onClicked: languageSheet.open()
        }
    }

    Flickable {
        id: scroll
        objectName: "loginScroll"
        anchors.top: appBar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        contentWidth: width
        contentHeight: form.height + 48
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        // Shown while anything lies below the window, not only while scrolling.
        ScrollBar.vertical: ScrollBar {
            objectName: "loginScrollBar"
            policy: scroll.contentHeight > scroll.height ? ScrollBar.AlwaysOn : ScrollBar.AsNeeded
        }

        Column {
            id: form
            width: Math.min(480, scroll.width - 48)
            x: (scroll.width - width) / 2
            y: root.lowWindow ? 8 : 16
            spacing: root.lowWindow ? 12 : 16

            // The header.
            Column {
                width: form.width
                spacing: 8
                VeskanLogo {
                    anchors.horizontalCenter: parent.horizontalCenter
                    size: root.lowWindow ? 56 : 80
                }
                Text {
                    objectName: "loginGreeting"
                    anchors.horizontalCenter: parent.horizontalCenter
                    topPadding: 8
                    text: L10n.hello
                    textFormat: Text.PlainText
                    color: Theme.textPrimary
                    font.family: Theme.fontFamily
                    font.pixelSize: 26
                    font.weight: Font.Bold
                }
                Text {
                    objectName: "loginSubtitle"
                    width: form.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: controller.loginTabSelected ? L10n.loginSubtitle : L10n.registerSubtitle
                    textFormat: Text.PlainText
                    color: Theme.textSecondary
                    font.family: Theme.fontFamily
                    font.pixelSize: 14
                    lineHeight: 1.3
                }
            }

            LoginTabSwitch {
                objectName: "loginTabs"
                width: form.width
                loginSelected: controller.loginTabSelected
                onSelected: login => controller.loginTabSelected = login
            }

            LoginSsoBlock {
                objectName: "ssoBlock"
                width: form.width
                homeserver: controller.homeserver
                onSsoRequested: controller.startSsoLogin()
            }

            LoginNoticeBox {
                objectName: "registrationNotice"
                visible: !controller.loginTabSelected
                         && controller.homeserver.registrationNotice !== LoginHomeserverChoice.NoRegistrationNotice
                width: form.width
                text: controller.homeserver.registrationNotice === LoginHomeserverChoice.PublicMatrixNotice
                      ? L10n.publicServerRegistrationNotice.arg(controller.homeserver.publicMatrixDomain)
                      : L10n.orvexHomeserverNotice
            }

            LoginHomeserverSettings {
                width: form.width
                controller: controller
            }

            LoginTextField {
                id: userNameField
                objectName: "userNameField"
                width: form.width
                iconName: "person"
                placeholder: L10n.usernameHint
                errorKey: controller.userNameError
                onAccepted: passwordField.input.forceActiveFocus()
            }

            LoginTextField {
                id: passwordField
                objectName: "passwordField"
                width: form.width
                iconName: "lock"
                placeholder: L10n.password
                errorKey: controller.passwordError
                hidden: controller.passwordHidden
                onAccepted: root.submit()

                ToolButton {
                    objectName: "passwordVisibilityButton"
                    width: 40
                    height: 40
                    contentItem: VeskaIcon {
                        objectName: "passwordVisibilityIcon"
                        name: controller.passwordHidden ? "visibility" : "visibility_off"
                        color: Theme.textSecondary
                    }
                    onClicked: controller.passwordHidden = !controller.passwordHidden
                }
            }

            AbstractButton {
                objectName: "forgotPasswordLink"
                visible: controller.loginTabSelected
                anchors.right: form.right
                implicitWidth: contentItem.implicitWidth
                implicitHeight: 24
                onClicked: AppRouter.push("/forgot-password")
                contentItem: Text {
                    text: L10n.forgotPasswordLink
                    textFormat: Text.PlainText
                    color: Theme.accentText
                    font.family: Theme.fontFamily
                    font.pixelSize: 13
                    font.weight: Font.Medium
                }
            }

            LoginLinkText {
                objectName: "termsNotice"
                visible: !controller.loginTabSelected
                width: form.width
                parts: [
                    { text: L10n.termsLead },
                    { text: L10n.termsOfUse, link: "terms" },
                    { text: L10n.termsJoiner },
                    { text: L10n.privacyPolicy, link: "privacy" }
                ]
                onLinkActivated: link => link === "terms" ? controller.openTermsPage() : controller.openPrivacyPage()
            }

            VeskaButton {
                objectName: "loginButton"
                width: form.width
                height: 56
                pressedAction: controller.busy ? null : () => root.submit()
                text: controller.loginTabSelected ? L10n.login : L10n.registerAction
                contentItem: Item {
                    Row {
                        visible: !controller.busy
                        anchors.centerIn: parent
                        spacing: 8
                        Text {
                            objectName: "loginButtonLabel"
                            anchors.verticalCenter: parent.verticalCenter
                            text: controller.loginTabSelected ? L10n.login : L10n.registerAction
                            textFormat: Text.PlainText
                            color: "white"
                            font.family: Theme.fontFamily
                            font.pixelSize: 16
                            font.weight: Font.DemiBold
                        }
                        VeskaIcon {
                            anchors.verticalCenter: parent.verticalCenter
                            width: 20
                            height: 20
                            name: "arrow_forward"
                            color: "white"
                        }
                    }
                    BusyIndicator {
                        objectName: "loginButtonBusy"
                        visible: controller.busy
                        running: visible
                        anchors.centerIn: parent
                        width: 24
                        height: 24
                        palette.dark: "white"
                    }
                }
            }

            LoginHelpCenter {
                width: form.width
                onHelpRequested: AppRouter.push("/settings/help")
                onLinkActivated: link => link === "terms" ? controller.openTermsPage() : controller.openPrivacyPage()
            }
        }
    }

    LanguageSheet {
        id: languageSheet
        objectName: "loginLanguageSheet"
    }

    // Single sign-on runs over the screen, which takes no input meanwhile.
    Loader {
        objectName: "ssoOverlay"
        anchors.fill: parent
        active: controller.ssoOpen
        onLoaded: item.forceActiveFocus()
        sourceComponent: FocusScope {
            focus: true
            MouseArea {
                anchors.fill: parent
                acceptedButtons: Qt.AllButtons
                hoverEnabled: true
                onWheel: wheel => wheel.accepted = true
            }
            DesktopSsoScreen {
                objectName: "desktopSsoScreen"
                anchors.fill: parent
                baseUrl: controller.ssoBaseUrl
                identityProviderId: controller.ssoIdentityProviderId
                onClosed: result => controller.finishSsoLogin(result)
            }
        }
    }
}
