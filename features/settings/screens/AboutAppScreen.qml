import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Settings
import Tessaly.Widgets

// "Thông tin ứng dụng": the product, its build, the update card, the
// organisation's contacts and the legal links.
Item {
    id: screen
    objectName: "aboutAppScreen"

    AboutAppController {
        id: controller
        objectName: "aboutAppController"
        view: screen
        onMessage: (text, durationMs, tone) => SnackBar.showTone(screen, text, durationMs, tone)
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.background
    }

    VeskaAppBar {
        id: bar
        width: parent.width
        title: "Thông tin ứng dụng"
    }

    component Card: Rectangle {
        default property alias content: cardBody.data
        Layout.fillWidth: true
        implicitHeight: cardBody.implicitHeight + 32
        radius: 16
        color: Theme.surface
        border.width: 1
        border.color: Theme.border
        ColumnLayout {
            id: cardBody
            x: 16
            y: 16
            width: parent.width - 32
            spacing: 10
        }
    }

    component Divider: Rectangle {
        Layout.fillWidth: true
        implicitHeight: 1
        color: Theme.border
    }

    component BuildInfoRow: RowLayout {
        id: infoRow
        property string label
        property string value
        property bool highlighted: false
        Layout.fillWidth: true
        Text {
            text: infoRow.label
            textFormat: Text.PlainText
            color: Theme.textSecondary
            font.family: Theme.fontFamily
            font.pixelSize: 13
        }
        Text {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignRight
            text: infoRow.value
            textFormat: Text.PlainText
            color: infoRow.highlighted ? Theme.accentText : Theme.textPrimary
            font.family: "monospace"
            font.pixelSize: 13
            font.weight: Font.DemiBold
        }
    }

    component TechFeature: RowLayout {
        id: feature
        property string icon
        property color tone
        property string title
        property string description
        Layout.fillWidth: true
        spacing: 12
        VeskaIcon {
            Layout.alignment: Qt.AlignTop
            implicitWidth: 24
            implicitHeight: 24
            name: feature.icon
            color: feature.tone
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Text {
                Layout.fillWidth: true
                text: feature.title
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: Theme.textPrimary
                font.family: Theme.fontFamily
                font.pixelSize: 14
                font.bold: true
            }
            Text {
                Layout.fillWidth: true
                text: feature.description
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: Theme.textSecondary
                font.family: Theme.fontFamily
                font.pixelSize: 13
            }
        }
    }

    component LinkText: TextLinkButton {
        Layout.alignment: Qt.AlignHCenter
    }

    Flickable {
        id: list
        objectName: "aboutList"
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        contentHeight: column.implicitHeight + 48
        clip: true

        ColumnLayout {
            id: column
            width: Math.min(list.width - 32, 700)
            x: (list.width - width) / 2
            y: 24
            spacing: 16

            VeskanLogo {
                Layout.alignment: Qt.AlignHCenter
                size: 100
            }
            Text {
                Layout.alignment: Qt.AlignHCenter
                text: "Tessaly@Orvex"
                color: Theme.textPrimary
                font.family: Theme.fontFamily
                font.pixelSize: 24
                font.bold: true
            }
            Text {
                Layout.alignment: Qt.AlignHCenter
                Layout.topMargin: -10
                text: "Siêu liên lạc & Điều phối Doanh nghiệp"
                color: Theme.textSecondary
                font.family: Theme.fontFamily
                font.pixelSize: 14
            }
            ItemDelegate {
                id: chip
                objectName: "aboutVersionChip"
                readonly property color tone: controller.developerMode ? "#10B981" : Theme.primary
                Layout.alignment: Qt.AlignHCenter
                padding: 8
                leftPadding: 16
                rightPadding: 16
                onClicked: controller.tapVersion()
                background: Rectangle {
                    radius: height / 2
                    color: Qt.alpha(chip.tone, 0.12)
                    border.width: controller.developerMode ? 1 : 0
                    border.color: chip.tone
                }
                contentItem: RowLayout {
                    spacing: 6
                    Text {
                        objectName: "aboutVersionChipText"
                        text: controller.versionChip
                        textFormat: Text.PlainText
                        color: chip.tone
                        font.family: Theme.fontFamily
                        font.pixelSize: 13
                        font.weight: Font.DemiBold
                    }
                    VeskaIcon {
                        objectName: "aboutDeveloperIcon"
                        visible: controller.developerMode
                        implicitWidth: 16
                        implicitHeight: 16
                        name: "text_snippet"
                        color: chip.tone
                    }
                }
            }

            AboutUpdateCard {
                objectName: "aboutUpdateCard"
                controller: controller
            }

            Card {
                objectName: "aboutContactCard"
                RowLayout {
                    spacing: 12
                    VeskaIcon { implicitWidth: 28; implicitHeight: 28; name: "business_center"; color: Theme.primary }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 2
                        Text {
                            text: "Đơn vị phát triển & Chủ quản"
                            color: Theme.textSecondary
                            font.family: Theme.fontFamily
                            font.pixelSize: 12
                        }
                        Text {
                            objectName: "aboutLegalName"
                            Layout.fillWidth: true
                            text: controller.legalName
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            color: Theme.textPrimary
                            font.family: Theme.fontFamily
                            font.pixelSize: 15
                            font.bold: true
                        }
                    }
                }
                Divider {}
                RowLayout {
                    Text {
                        Layout.fillWidth: true
                        text: "Website chính thức:"
                        color: Theme.textSecondary
                        font.family: Theme.fontFamily
                        font.pixelSize: 13
                    }
                    ItemDelegate {
                        objectName: "aboutWebsite"
                        padding: 4
                        background: Item {}
                        onClicked: controller.openWebsite()
                        contentItem: RowLayout {
                            spacing: 4
                            Text {
                                text: controller.domain
                                textFormat: Text.PlainText
                                color: Theme.accentText
                                font.family: Theme.fontFamily
                                font.pixelSize: 13
                                font.underline: true
                            }
                            VeskaIcon { implicitWidth: 14; implicitHeight: 14; name: "open_in_new"; color: Theme.primary }
                        }
                    }
                }
                RowLayout {
                    Text {
                        Layout.fillWidth: true
                        text: "Hỗ trợ / Liên hệ:"
                        color: Theme.textSecondary
                        font.family: Theme.fontFamily
                        font.pixelSize: 13
                    }
                    ItemDelegate {
                        objectName: "aboutContactMail"
                        padding: 4
                        background: Item {}
                        onClicked: controller.openContactMail()
                        contentItem: RowLayout {
                            spacing: 4
                            Text {
                                text: controller.contactEmail
                                textFormat: Text.PlainText
                                color: Theme.warning
                                font.family: Theme.fontFamily
                                font.pixelSize: 13
                            }
                            VeskaIcon { implicitWidth: 14; implicitHeight: 14; name: "open_in_new"; color: Theme.warning }
                        }
                    }
                }
            }

            Card {
                objectName: "aboutBuildCard"
                Text {
                    text: "Thông tin Đóng gói & Bản dựng (Build Info)"
                    color: Theme.textPrimary
                    font.family: Theme.fontFamily
                    font.pixelSize: 15
                    font.bold: true
                }
                Text {
                    Layout.topMargin: -6
                    text: "Tự động ghi nhận thời điểm biên dịch khi deploy"
                    color: Theme.textSecondary
                    font.family: Theme.fontFamily
                    font.pixelSize: 12
                }
                Divider {}
                BuildInfoRow { label: "Phiên bản gói:"; value: controller.packageVersion }
                BuildInfoRow { label: "Thời gian Build:"; value: controller.buildTime; highlighted: true }
                BuildInfoRow { label: "Mã Build:"; value: controller.buildCode }
                BuildInfoRow { label: "Môi trường:"; value: controller.environment }
            }

            Card {
                objectName: "aboutTechCard"
                Text {
                    text: "Công nghệ & Bảo mật"
                    color: Theme.textPrimary
                    font.family: Theme.fontFamily
                    font.pixelSize: 15
                    font.bold: true
                }
                TechFeature {
                    icon: "enhanced_encryption"
                    tone: "#10B981"
                    title: "Mã hóa đầu cuối Matrix E2EE"
                    description: "Bảo mật chuẩn mã hóa Olm/Megolm cấp quân đội"
                }
                TechFeature {
                    icon: "auto_awesome"
                    tone: "#8B5CF6"
                    title: "Trợ lý Trí tuệ Nhân tạo AI"
                    description: "Hỗ trợ tổng hợp tài liệu, dịch thuật và tra cứu nghiệp vụ"
                }
                TechFeature {
                    icon: "devices"
                    tone: "#3B82F6"
                    title: "Đồng bộ Đa nền tảng"
                    description: "Hỗ trợ Web, Windows, macOS, Android và iOS"
                }
            }

            ColumnLayout {
                Layout.alignment: Qt.AlignHCenter
                spacing: 0
                LinkText {
                    objectName: "aboutDataConsents"
                    text: "Thỏa thuận & Chính sách dữ liệu"
                    onClicked: AppRouter.push("/settings/data-consents")
                }
                LinkText {
                    objectName: "aboutTerms"
                    text: "Điều khoản sử dụng"
                    onClicked: controller.openTerms()
                }
                LinkText {
                    objectName: "aboutPrivacy"
                    text: "Chính sách quyền riêng tư"
                    onClicked: controller.openPrivacy()
                }
                LinkText {
                    objectName: "aboutDeleteAccount"
                    text: "Xóa tài khoản & Dữ liệu cá nhân"
                    onClicked: AppRouter.push("/settings/delete-account")
                }
                LinkText {
                    objectName: "aboutLicences"
                    text: "Giấy phép mã nguồn mở"
                    onClicked: licences.open()
                }
            }

            Text {
                objectName: "aboutFooter"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: controller.legalNotice
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: Theme.textSecondary
                font.family: Theme.fontFamily
                font.pixelSize: 12
            }
        }
    }

    AboutLicencesPage {
        id: licences
        objectName: "aboutLicencesPage"
        version: controller.displayVersion
        legalNotice: controller.legalNotice
    }
}
