import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Profile

// The own QR code for another person to scan: the contact card or the Matrix
// link, with copying, sharing and the language choice.
Rectangle {
    id: root
    objectName: "qrCodeProfileScreen"
    color: Theme.background

    readonly property QrCodeProfileController controller: controller

    QrCodeProfileController {
        id: controller
        view: root
        languageCode: L10n.languageCode
    }
    Component.onCompleted: controller.load()

    VeskaAppBar {
        id: bar
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        title: controller.texts.title
        titleSize: 18
        titleWeight: Font.Bold

        ToolButton {
            objectName: "qrLanguageButton"
            Accessible.name: "Language"
            contentItem: VeskaIcon { name: "language"; color: bar.titleColor }
            onClicked: languageSheet.open()
        }
    }

    Flickable {
        id: body
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        contentHeight: Math.max(height, column.implicitHeight + 40)
        clip: true

        ColumnLayout {
            id: column
            width: Math.min(body.width - 48, 380)
            x: (body.width - width) / 2
            y: Math.max(20, (body.height - implicitHeight) / 2)
            spacing: 0

            Rectangle {
                objectName: "qrKindSwitch"
                Layout.alignment: Qt.AlignHCenter
                implicitWidth: segments.implicitWidth + 8
                implicitHeight: segments.implicitHeight + 8
                radius: 14
                color: Theme.isDark ? "#1E293B" : "#F1F5F9"

                Row {
                    id: segments
                    anchors.centerIn: parent
                    spacing: 4

                    QrKindSegment {
                        objectName: "qrKindVCard"
                        iconName: "contact_page_outlined"
                        label: "Danh thiếp vCard"
                        selected: controller.qrType === "vCard"
                        onActivated: controller.qrType = "vCard"
                    }
                    QrKindSegment {
                        objectName: "qrKindMatrix"
                        iconName: "qr_code"
                        label: "Kết bạn Matrix"
                        selected: controller.qrType === "matrix"
                        onActivated: controller.qrType = "matrix"
                    }
                }
            }

            Rectangle {
                objectName: "qrCard"
                Layout.fillWidth: true
                Layout.topMargin: 18
                implicitHeight: card.implicitHeight + 48
                radius: 24
                color: Theme.surface
                border.color: Theme.border

                SoftShadow { anchors.fill: parent; radius: parent.radius; z: -1 }

                ColumnLayout {
                    id: card
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.top: parent.top
                    anchors.margins: 24
                    spacing: 10

                    VeskaAvatar {
                        objectName: "qrAvatar"
                        Layout.alignment: Qt.AlignHCenter
                        size: 76
                        avatarUrl: controller.avatarUrl
                        name: controller.displayName
                    }
                    Text {
                        objectName: "qrDisplayName"
                        Layout.fillWidth: true
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                        text: controller.displayName
                        textFormat: Text.PlainText
                        color: Theme.textPrimary
                        font.family: Theme.fontFamily
                        font.pixelSize: 17
                        font.bold: true
                    }
                    ItemDelegate {
                        id: copyId
                        objectName: "qrCopyUserId"
                        Layout.alignment: Qt.AlignHCenter
                        Layout.maximumWidth: card.width
                        padding: 4
                        Accessible.name: controller.userId
                        onClicked: controller.copyUserId()
                        background: Rectangle {
                            radius: 8
                            color: copyId.down || copyId.hovered ? Theme.accentSurface : "transparent"
                        }
                        contentItem: RowLayout {
                            spacing: 6
                            Text {
                                objectName: "qrUserId"
                                Layout.fillWidth: true
                                text: controller.userId
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                color: Theme.textSecondary
                                font.family: Theme.fontFamily
                                font.pixelSize: 13
                            }
                            VeskaIcon {
                                width: 16
                                height: 16
                                name: "copy"
                                color: Theme.textSecondary
                            }
                        }
                    }
                    Rectangle {
                        Layout.alignment: Qt.AlignHCenter
                        Layout.topMargin: 6
                        implicitWidth: 220
                        implicitHeight: 220
                        radius: 16
                        color: "white"

                        SoftShadow { anchors.fill: parent; radius: parent.radius; z: -1 }

                        QrCodeItem {
                            objectName: "qrCode"
                            anchors.centerIn: parent
                            width: 196
                            height: 196
                            text: controller.payload
                            finderColor: "#0F172A"
                            moduleColor: "#0F172A"
                            Accessible.role: Accessible.Graphic
                            Accessible.name: "QR"
                        }
                    }
                    Text {
                        objectName: "qrCaption"
                        Layout.fillWidth: true
                        Layout.topMargin: 4
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                        text: controller.caption
                        textFormat: Text.PlainText
                        color: Theme.textSecondary
                        font.family: Theme.fontFamily
                        font.pixelSize: 12
                    }
                }
            }

            Row {
                Layout.alignment: Qt.AlignHCenter
                Layout.topMargin: 28
                spacing: 28

                QrRoundAction {
                    objectName: "qrShare"
                    iconName: "share"
                    label: controller.texts.share
                    onActivated: controller.share()
                }
                QrRoundAction {
                    objectName: "qrCopyPayload"
                    iconName: "copy"
                    label: "Sao chép"
                    onActivated: controller.copyPayload()
                }
            }
        }
    }

    LanguageSheet {
        id: languageSheet
        objectName: "qrLanguageSheet"
        topPadding: 24
        bottomPadding: 24 + 16
        leftPadding: 16
        rightPadding: 16
        background: Rectangle {
            color: Theme.surface
            radius: 20
            // Only the top corners are rounded.
            Rectangle {
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                height: parent.radius
                color: parent.color
            }
        }
    }
}
