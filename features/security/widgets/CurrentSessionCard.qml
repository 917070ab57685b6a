import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets

// This device's card: name, id, account, homeserver, encryption and its key actions.
Rectangle {
    id: card

    property var session: ({})
    property string userId
    property string homeserver
    property string encryption
    property bool keySyncRunning: false
    signal copyId()
    signal rename()
    signal showKeys()
    signal syncKeys()

    implicitHeight: content.implicitHeight + 32
    radius: 14
    color: Theme.surface
    border.width: 2
    border.color: Theme.primary

    ColumnLayout {
        id: content
        anchors.fill: parent
        anchors.margins: 16
        spacing: 10

        RowLayout {
            spacing: 12
            Rectangle {
                Layout.preferredWidth: 44
                Layout.preferredHeight: 44
                radius: 10
                color: Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, 0.12)
                VeskaIcon {
                    anchors.centerIn: parent
                    width: 24
                    height: 24
                    name: card.session.icon || "devices"
                    color: Theme.primary
                }
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 4
                Text {
                    objectName: "currentSessionName"
                    Layout.fillWidth: true
                    elide: Text.ElideRight
                    text: card.session.displayName || ""
                    textFormat: Text.PlainText
                    color: Theme.textPrimary
                    font.family: Theme.fontFamily
                    font.pixelSize: 16
                    font.bold: true
                }
                Rectangle {
                    implicitWidth: badge.implicitWidth + 12
                    implicitHeight: badge.implicitHeight + 4
                    radius: 8
                    color: Qt.rgba(Theme.success.r, Theme.success.g, Theme.success.b, 0.15)
                    Text {
                        id: badge
                        objectName: "currentSessionBadge"
                        anchors.centerIn: parent
                        text: "Thiết bị này (" + (card.session.deviceId || "") + ")"
                        textFormat: Text.PlainText
                        color: Theme.success
                        font.family: Theme.fontFamily
                        font.pixelSize: 11
                        font.bold: true
                    }
                }
            }
            ToolButton {
                objectName: "currentSessionRename"
                ToolTip.visible: hovered
                ToolTip.text: "Đổi tên thiết bị"
                contentItem: VeskaIcon { name: "edit"; color: Theme.textSecondary }
                onClicked: card.rename()
            }
        }

        RowLayout {
            spacing: 6
            Text {
                text: "ID: " + (card.session.deviceId || "")
                textFormat: Text.PlainText
                color: Theme.textSecondary
                font.family: "monospace"
                font.pixelSize: 12
            }
            ToolButton {
                objectName: "currentSessionCopyId"
                implicitWidth: 28
                implicitHeight: 28
                contentItem: VeskaIcon { name: "copy"; color: Theme.textSecondary }
                onClicked: card.copyId()
            }
        }

        SessionInfoPill { Layout.fillWidth: true; iconName: "person"; label: "Tài khoản"; value: card.userId }
        SessionInfoPill { Layout.fillWidth: true; iconName: "dns"; label: "Máy chủ"; value: card.homeserver }
        SessionInfoPill {
            objectName: "currentSessionEncryption"
            Layout.fillWidth: true
            iconName: "lock"
            label: "Mã hóa E2EE"
            value: card.encryption
        }

        RowLayout {
            spacing: 10
            SessionSmallButton {
                objectName: "currentSessionKeys"
                Layout.fillWidth: true
                iconName: "key"
                text: "Xem mã khóa E2EE"
                onClicked: card.showKeys()
            }
            SessionSmallButton {
                objectName: "currentSessionSync"
                Layout.fillWidth: true
                iconName: "sync"
                busy: card.keySyncRunning
                enabled: !card.keySyncRunning
                text: card.keySyncRunning ? "Đang đồng bộ..." : "Đồng bộ khóa (OTKs)"
                onClicked: card.syncKeys()
            }
        }
    }
}
