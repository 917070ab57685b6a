import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Ai

// Asks before a description goes to the public text-to-image service;
// closing it any other way than "Tiếp tục" refuses. Opened by
// AiThirdPartyNotice.confirmIllustration.
Dialog {
    id: dialog
    objectName: "aiThirdPartyNotice"

    required property AiThirdPartyNoticeController controller
    property bool accepted: false

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: parent ? Math.min(parent.width - 48, 440) : 0
    modal: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    title: "Gửi mô tả tới dịch vụ tạo ảnh bên ngoài"
    Component.onCompleted: open()
    onClosed: controller.finish(accepted)
    Component.onDestruction: controller.finish(false)

    contentItem: ColumnLayout {
        spacing: 12
        Text {
            objectName: "aiThirdPartyNoticeBody"
            Layout.fillWidth: true
            text: dialog.controller.body
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.family: Theme.fontFamily
            font.pixelSize: 14
            color: Theme.textPrimary
        }
        CheckBox {
            objectName: "ai_third_party_notice_dont_ask"
            text: "Đã hiểu, không nhắc lại"
            checked: dialog.controller.remember
            onToggled: dialog.controller.remember = checked
        }
    }

    footer: DialogButtonBox {
        Button {
            objectName: "ai_third_party_notice_cancel"
            text: "Huỷ"
            flat: true
            onClicked: dialog.close()
        }
        Button {
            objectName: "ai_third_party_notice_continue"
            text: "Tiếp tục"
            highlighted: true
            onClicked: {
                dialog.accepted = true
                dialog.close()
            }
        }
    }
}
