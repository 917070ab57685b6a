import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Settings

// What the user has agreed to about personal data: the face data consent,
// the AI consents of secure rooms and the legal documents. It signs nothing.
Rectangle {
    id: screen
    objectName: "dataPolicyConsentsScreen"
    color: Theme.background

    DataConsentsController {
        id: consents
        objectName: "dataConsentsController"
    }

    readonly property color bannerTint: consents.consentOn ? "#10B981" : "#F59E0B"

    VeskaAppBar {
        id: bar
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        title: "Thỏa thuận & Chính sách dữ liệu"
    }

    Flickable {
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        contentHeight: page.implicitHeight + 48
        clip: true

        ColumnLayout {
            id: page
            width: Math.min(parent.width - 32, 800)
            x: (parent.width - width) / 2
            y: 16
            spacing: 20

            Rectangle {
                objectName: "dataConsentsBanner"
                Layout.fillWidth: true
                implicitHeight: banner.implicitHeight + 28
                radius: 14
                color: Qt.rgba(screen.bannerTint.r, screen.bannerTint.g, screen.bannerTint.b, 0.12)
                border.color: Qt.rgba(screen.bannerTint.r, screen.bannerTint.g, screen.bannerTint.b, 0.4)

                RowLayout {
                    id: banner
                    x: 14
                    y: 14
                    width: parent.width - 28
                    spacing: 12
                    VeskaIcon {
                        Layout.preferredWidth: 26
                        Layout.preferredHeight: 26
                        Layout.alignment: Qt.AlignTop
                        name: consents.consentOn ? "check_circle" : "info_outline"
                        color: screen.bannerTint
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 4
                        Text {
                            objectName: "dataConsentsBannerTitle"
                            Layout.fillWidth: true
                            text: consents.bannerTitle
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            color: Theme.textPrimary
                            font.family: Theme.fontFamily
                            font.pixelSize: 15
                            font.weight: Font.Bold
                        }
                        Text {
                            objectName: "dataConsentsBannerText"
                            Layout.fillWidth: true
                            text: consents.bannerText
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            color: Theme.textSecondary
                            font.family: Theme.fontFamily
                            font.pixelSize: 13
                        }
                    }
                }
            }

            DataConsentCard {
                title: "1. Dữ liệu cá nhân nhạy cảm (Sinh trắc học)"
                subtitle: "Tuân thủ Nghị định 13/2023/NĐ-CP và Luật Bảo vệ dữ liệu cá nhân 2025"
                icon: "face"
                cardTitle: "Thoả thuận nhận diện khuôn mặt để gợi ý gắn thẻ"
                cardText: "Mẫu vector 128 số, xử lý 100% trên máy bằng YuNet/SFace, không gửi ảnh ra ngoài"

                Rectangle {
                    id: pill
                    readonly property color tint: consents.consentOn ? Theme.success : Theme.textSecondary
                    Layout.alignment: Qt.AlignLeft
                    Layout.maximumWidth: parent.width
                    implicitWidth: pillRow.implicitWidth + 20
                    implicitHeight: pillRow.implicitHeight + 10
                    radius: height / 2
                    color: Qt.rgba(tint.r, tint.g, tint.b, 0.14)
                    RowLayout {
                        id: pillRow
                        anchors.centerIn: parent
                        width: Math.min(implicitWidth, pill.Layout.maximumWidth - 20)
                        spacing: 6
                        VeskaIcon {
                            Layout.preferredWidth: 16
                            Layout.preferredHeight: 16
                            name: consents.consentOn ? "check_circle" : "cancel"
                            color: pill.tint
                        }
                        Text {
                            objectName: "dataConsentsPill"
                            Layout.fillWidth: true
                            text: consents.pillText
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            color: pill.tint
                            font.family: Theme.fontFamily
                            font.pixelSize: 12
                            font.weight: Font.DemiBold
                        }
                    }
                }
                Flow {
                    Layout.fillWidth: true
                    spacing: 8
                    VeskaButton {
                        objectName: "dataConsentsReadDocument"
                        variant: VeskaButton.Outline
                        text: "Đọc toàn văn thoả thuận"
                        pressedAction: () => documentDialog.open()
                    }
                    VeskaButton {
                        objectName: "dataConsentsMain"
                        text: consents.mainButtonText
                        pressedAction: () => AppRouter.push("/ai/tag-suggestions")
                    }
                    VeskaButton {
                        objectName: "dataConsentsLiveness"
                        variant: VeskaButton.Outline
                        text: "Thử nghiệm Liveness & PAD"
                        pressedAction: () => AppRouter.push("/ai/liveness-sandbox")
                    }
                }
            }

            DataConsentCard {
                title: "2. Quyền riêng tư Dữ liệu AI trong Phòng chat"
                subtitle: "Bảo vệ dữ liệu phòng chat mã hóa đầu cuối (E2EE)"
                icon: "auto_awesome"
                cardTitle: "Đồng thuận gửi dữ liệu phòng chat E2EE cho AI"
                cardText: "Hệ thống luôn xin phép trước khi gửi nội dung tin nhắn hoặc tệp lên Cổng AI"

                Text {
                    Layout.fillWidth: true
                    text: "Khi bạn tóm tắt hội thoại hoặc phân tích hình ảnh trong một phòng bảo mật, nội dung chỉ được gửi lên Cổng AI khi bạn đồng ý: \"Chỉ lần này\" cho một lần xử lý, hoặc \"Luôn đồng ý cho phòng này\" cho riêng phòng đó. Bạn có thể thu hồi toàn bộ quyền đã cấp bất cứ lúc nào."
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: Theme.textSecondary
                    font.family: Theme.fontFamily
                    font.pixelSize: 13
                    lineHeight: 1.3
                }
                Button {
                    id: revoke
                    objectName: "dataConsentsRevokeAi"
                    Layout.maximumWidth: parent.width
                    implicitHeight: 44
                    leftPadding: 18
                    rightPadding: 18
                    text: "Xóa toàn bộ quyền AI tạm thời (Hỏi lại mọi phòng)"
                    onClicked: SnackBar.show(screen, consents.revokeAiConsents(), 3000)
                    contentItem: Text {
                        text: revoke.text
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        color: "#EA580C"
                        font.family: Theme.fontFamily
                        font.pixelSize: 14
                        font.weight: Font.DemiBold
                    }
                    background: Rectangle {
                        radius: height / 2
                        color: revoke.hovered ? Qt.rgba(0.92, 0.35, 0.05, 0.08) : "transparent"
                        border.color: "#EA580C"
                        border.width: 1.5
                    }
                }
            }

            DataConsentCard {
                title: "3. Chính sách pháp lý cốt lõi của Hệ thống"
                subtitle: "Các văn bản pháp lý ràng buộc chung khi sử dụng Tessaly@Orvex"

                LegalDocumentRow {
                    objectName: "dataConsentsPrivacy"
                    title: "Chính sách quyền riêng tư (Privacy Policy)"
                    subtitle: "Cam kết bảo mật dữ liệu, mã hóa Matrix và quyền xóa dữ liệu cá nhân"
                    onOpened: consents.openPrivacyPolicy()
                }
                LegalDocumentRow {
                    objectName: "dataConsentsTerms"
                    title: "Điều khoản dịch vụ (Terms of Service)"
                    subtitle: "Quy tắc sử dụng tài khoản doanh nghiệp Tessaly@Orvex"
                    onOpened: consents.openTerms()
                }
            }
        }
    }

    Dialog {
        id: documentDialog
        objectName: "faceConsentDocumentDialog"
        parent: Overlay.overlay
        anchors.centerIn: parent
        modal: true
        width: Math.min(560, screen.width - 32)
        height: Math.min(640, screen.height - 64)
        padding: 16
        background: Rectangle {
            radius: 16
            color: Theme.surface
            border.color: Theme.border
        }
        header: RowLayout {
            spacing: 10
            Item { Layout.preferredWidth: 6 }
            VeskaIcon {
                Layout.preferredWidth: 24
                Layout.preferredHeight: 24
                Layout.topMargin: 16
                name: "verified_user"
                color: "#10B981"
            }
            Text {
                Layout.fillWidth: true
                Layout.topMargin: 16
                text: "Thoả thuận dữ liệu sinh trắc học"
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: Theme.textPrimary
                font.family: Theme.fontFamily
                font.pixelSize: 17
                font.weight: Font.Bold
            }
        }
        contentItem: ScrollView {
            clip: true
            TextEdit {
                objectName: "faceConsentDocumentText"
                width: Math.min(500, documentDialog.availableWidth)
                text: consents.consentDocument
                // The document's marks are shown as written.
                textFormat: TextEdit.PlainText
                readOnly: true
                selectByMouse: true
                wrapMode: TextEdit.Wrap
                color: Theme.textPrimary
                selectionColor: Theme.primary
                font.family: Theme.fontFamily
                font.pixelSize: 13
            }
        }
        footer: RowLayout {
            spacing: 8
            Item { Layout.fillWidth: true }
            TextLinkButton {
                objectName: "faceConsentDocumentClose"
                text: "Đóng"
                onClicked: documentDialog.close()
            }
            TextLinkButton {
                objectName: "faceConsentDocumentSign"
                Layout.rightMargin: 12
                Layout.bottomMargin: 8
                text: "Đi tới màn hình Cài đặt & Ký"
                onClicked: {
                    documentDialog.close()
                    AppRouter.push("/ai/tag-suggestions")
                }
            }
        }
    }
}
