import QtQuick
import Tessaly.App
import Tessaly.Auth

// The single sign-on button the homeserver gets, and the divider below it;
// nothing for a homeserver without one.
Column {
    id: block

    required property LoginHomeserverChoice homeserver

    signal ssoRequested()

    visible: homeserver.ssoCard !== LoginHomeserverChoice.NoSsoCard
    spacing: 16

    LoginSsoCard {
        objectName: "orvexSsoButton"
        visible: block.homeserver.ssoCard === LoginHomeserverChoice.OrganisationSsoCard
        width: block.width
        iconName: "shield"
        title: L10n.logInWithOrvexSso
        subtitle: L10n.centralizedAuthVia.arg(block.homeserver.identityProviderHost)
        startColor: "#1E88E5"
        endColor: "#3949AB"
        onClicked: block.ssoRequested()
    }

    LoginSsoCard {
        objectName: "matrixOrgSsoButton"
        visible: block.homeserver.ssoCard === LoginHomeserverChoice.PublicMatrixSsoCard
        width: block.width
        iconName: "language"
        title: L10n.signInWithGoogleGithub
        subtitle: L10n.supportsGmailGoogleGithub
        startColor: "#1F2937"
        endColor: "#111827"
        borderColor: "#81D4FA"
        onClicked: block.ssoRequested()
    }

    // The section divider.
    Row {
        width: block.width
        spacing: 12
        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            width: (block.width - dividerText.width - 24) / 2
            height: 1
            color: Theme.border
        }
        Text {
            id: dividerText
            objectName: "ssoDividerText"
            text: L10n.orLogInWithPassword
            textFormat: Text.PlainText
            color: Theme.textSecondary
            font.family: Theme.fontFamily
            font.pixelSize: 11
            font.weight: Font.DemiBold
            font.letterSpacing: 0.8
        }
        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            width: (block.width - dividerText.width - 24) / 2
            height: 1
            color: Theme.border
        }
    }
}
