import QtQuick
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Auth

// Whose account a single sign-on brought back, before its session is kept:
// the user continues with it or drops it.
ColumnLayout {
    id: root

    // The controller's SsoAccountQuestion.
    required property var question

    visible: question.asking
    spacing: 8

    Text {
        objectName: "ssoConfirmTitle"
        textFormat: Text.PlainText
        Layout.fillWidth: true
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        color: Theme.textPrimary
        font: Theme.titleLarge
        text: L10n.ssoConfirmAccountTitle
    }

    Text {
        objectName: "ssoConfirmText"
        textFormat: Text.PlainText
        Layout.fillWidth: true
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        color: Theme.textSecondary
        font: Theme.bodyMedium
        text: L10n.ssoConfirmAccountText
    }

    Rectangle {
        Layout.fillWidth: true
        Layout.topMargin: 8
        implicitHeight: account.implicitHeight + 24
        radius: 8
        color: Theme.surface
        border.color: Theme.border

        ColumnLayout {
            id: account
            anchors.fill: parent
            anchors.margins: 12
            spacing: 2

            Text {
                objectName: "ssoConfirmUserId"
                textFormat: Text.PlainText
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WrapAnywhere
                color: Theme.textPrimary
                font: Theme.titleMedium
                text: root.question.userId
            }

            Text {
                objectName: "ssoConfirmServer"
                textFormat: Text.PlainText
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WrapAnywhere
                color: Theme.textSecondary
                font: Theme.bodySmall
                text: root.question.server
            }
        }
    }

    VeskaButton {
        objectName: "ssoConfirmContinue"
        Layout.fillWidth: true
        Layout.topMargin: 16
        text: L10n.ssoConfirmAccountContinue
        pressedAction: () => root.question.answer(true)
    }

    VeskaButton {
        objectName: "ssoConfirmDecline"
        variant: VeskaButton.Text
        Layout.fillWidth: true
        text: L10n.cancel
        pressedAction: () => root.question.answer(false)
    }
}
