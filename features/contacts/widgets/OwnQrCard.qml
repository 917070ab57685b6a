import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Contacts

// The user's own id for others to scan, copy or receive.
Rectangle {
    id: card

    property string ownId
    property string ownName
    property string ownAvatarUrl
    signal copyRequested()
    signal shareRequested()

    implicitHeight: column.implicitHeight + 40
    radius: 20
    color: Theme.surface
    border.color: Theme.border

    ColumnLayout {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 20
        spacing: 8

        VeskaAvatar {
            Layout.alignment: Qt.AlignHCenter
            size: 64
            avatarUrl: card.ownAvatarUrl
            name: card.ownName
        }
        Text {
            objectName: "ownQrName"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: card.ownName
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: Theme.textPrimary
            font.family: Theme.fontFamily
            font.pixelSize: 18
            font.weight: Font.Bold
        }
        Text {
            objectName: "ownQrId"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: card.ownId
            textFormat: Text.PlainText
            elide: Text.ElideMiddle
            color: Theme.textSecondary
            font.family: Theme.fontFamily
            font.pixelSize: 13
        }
        Rectangle {
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 8
            Layout.preferredWidth: 150 + 24
            Layout.preferredHeight: 150 + 24
            radius: 12
            color: "white"
            border.color: "#E2E8F0"
            QrCodeItem {
                objectName: "ownQrCode"
                anchors.centerIn: parent
                width: 150
                height: 150
                text: card.ownId
                finderColor: Theme.primary
                moduleColor: "#050505"
                Accessible.role: Accessible.Graphic
                Accessible.name: "QR"
            }
        }
        Text {
            Layout.fillWidth: true
            Layout.topMargin: 4
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: "Quét mã này để kết bạn và nhắn tin trực tiếp với bạn"
            color: Theme.textSecondary
            font.family: Theme.fontFamily
            font.pixelSize: 13
        }
        RowLayout {
            Layout.fillWidth: true
            Layout.topMargin: 8
            spacing: 12
            VeskaButton {
                objectName: "ownQrCopy"
                Layout.fillWidth: true
                implicitHeight: 44
                variant: VeskaButton.Outline
                iconName: "copy"
                text: "Sao chép ID"
                pressedAction: () => card.copyRequested()
            }
            VeskaButton {
                objectName: "ownQrShare"
                Layout.fillWidth: true
                implicitHeight: 44
                iconName: "share"
                text: "Chia sẻ"
                pressedAction: () => card.shareRequested()
            }
        }
    }
}
