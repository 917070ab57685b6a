import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets

// QR sign-in is not offered: explains why and leads to the password sign-in.
Rectangle {
    id: root

    color: Theme.background

    VeskaAppBar {
        id: bar
        objectName: "qrLoginAppBar"
        anchors { left: parent.left; right: parent.right; top: parent.top }
        title: L10n.loginWithQrCode

        ToolButton {
            objectName: "qrLoginBack"
            parent: bar
            anchors.left: parent.left
            anchors.leftMargin: 4
            anchors.verticalCenter: parent.verticalCenter
            contentItem: VeskaIcon { name: "arrow_back"; color: bar.titleColor }
            onClicked: AppRouter.go("/login")
        }
    }

    Item {
        id: area
        anchors { left: parent.left; right: parent.right; top: bar.bottom; bottom: parent.bottom }
    }

    Rectangle {
        id: card
        anchors.centerIn: area
        width: Math.min(440, area.width - 48)
        height: Math.min(content.implicitHeight + 48, area.height - 48)
        radius: 16
        color: Theme.surface
        border.color: Theme.border

        ColumnLayout {
            id: content
            anchors.fill: parent
            anchors.margins: 24
            spacing: 16

            Rectangle {
                Layout.alignment: Qt.AlignHCenter
                implicitWidth: 72
                implicitHeight: 72
                radius: 36
                color: Qt.rgba(1, 0.6, 0, 0.15)

                VeskaIcon {
                    anchors.centerIn: parent
                    width: 36
                    height: 36
                    name: "qr_code"
                    color: "#FF9800"
                }
            }

            Text {
                objectName: "qrLoginTitle"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                color: Theme.textPrimary
                font: Theme.titleLarge
                text: L10n.qrLoginUnavailable
                textFormat: Text.PlainText
            }

            Text {
                objectName: "qrLoginText"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                color: Theme.textSecondary
                font: Theme.bodyMedium
                text: L10n.qrLoginUnavailableText
                textFormat: Text.PlainText
            }

            Rectangle {
                Layout.fillWidth: true
                implicitHeight: advice.implicitHeight + 24
                radius: 8
                color: Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, 0.08)

                Text {
                    id: advice
                    objectName: "qrLoginAdvice"
                    anchors.fill: parent
                    anchors.margins: 12
                    wrapMode: Text.WordWrap
                    color: Theme.textPrimary
                    font: Theme.bodySmall
                    text: L10n.qrLoginAdvice
                    textFormat: Text.PlainText
                }
            }

            VeskaButton {
                objectName: "qrLoginPassword"
                Layout.fillWidth: true
                iconName: "lock"
                text: L10n.logInWithPassword
                pressedAction: () => AppRouter.go("/login")
            }
        }
    }
}
