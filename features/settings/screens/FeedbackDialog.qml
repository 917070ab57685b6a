import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets

// The problem report or feedback form. "Gửi" hands the text to the mail
// program; the dialog closes only once that opened, and says so when not.
// Made anew for each opening, so its text goes with it.
Dialog {
    id: dialog
    objectName: "feedbackDialog"

    required property bool problemReport
    required property var controller

    // The mail program was opened with the text.
    signal sent()

    readonly property string heading: problemReport ? "Báo cáo sự cố" : "Gửi ý kiến phản hồi"
    property bool sendFailed: false

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: parent ? Math.min(parent.width - 48, 480) : 0
    modal: true
    focus: true
    padding: 20
    background: Rectangle {
        radius: 16
        color: Theme.surface
        border.color: Theme.border
    }
    // The dialog's own title is drawn as automatic rich text.
    header: Text {
        objectName: "feedbackTitle"
        padding: 20
        bottomPadding: 0
        text: dialog.heading
        textFormat: Text.PlainText
        color: Theme.textPrimary
        font.family: Theme.fontFamily
        font.pixelSize: 18
        font.bold: true
    }

    contentItem: ColumnLayout {
        spacing: 12
        Text {
            Layout.fillWidth: true
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            text: dialog.problemReport
                  ? "Mô tả chi tiết lỗi bạn gặp phải để đội ngũ phát triển hỗ trợ khắc phục nhanh nhất:"
                  : "Đóng góp ý kiến giúp Tessaly hoàn thiện hơn mỗi ngày:"
            color: Theme.textPrimary
            font: Theme.bodyMedium
        }
        ScrollView {
            Layout.fillWidth: true
            Layout.preferredHeight: field.font.pixelSize * 4 * 1.5 + 24
            TextArea {
                id: field
                objectName: "feedbackField"
                wrapMode: TextEdit.Wrap
                textFormat: TextEdit.PlainText
                color: Theme.textPrimary
                placeholderText: dialog.problemReport ? "Nhập nội dung sự cố..." : "Nhập ý kiến đóng góp..."
                background: Rectangle {
                    radius: 10
                    color: "transparent"
                    border.color: field.activeFocus ? Theme.primary : Theme.border
                }
                PlainPlaceholder { field: field }
            }
        }
        Text {
            objectName: "feedbackError"
            Layout.fillWidth: true
            visible: dialog.sendFailed
            wrapMode: Text.Wrap
            text: "Không gửi được: không mở được ứng dụng thư trên máy này. Nội dung của bạn vẫn còn ở đây."
            color: Theme.error
            font: Theme.bodySmall
        }
    }

    footer: RowLayout {
        spacing: 4
        Item { Layout.fillWidth: true }
        Button {
            objectName: "feedbackCancel"
            palette.buttonText: Theme.textSecondary
            Layout.bottomMargin: 12
            text: "Hủy"
            flat: true
            onClicked: dialog.reject()
        }
        Button {
            objectName: "feedbackSend"
            flat: true
            Layout.rightMargin: 12
            Layout.bottomMargin: 12
            text: "Gửi"
            palette.buttonText: Theme.accentText
            enabled: !dialog.controller.sending
            onClicked: {
                dialog.sendFailed = false
                dialog.controller.sendFeedback(dialog.heading, field.text)
            }
        }
    }

    // The system answers later; only its yes closes the dialog.
    Connections {
        target: dialog.controller
        function onFeedbackSent() {
            dialog.sent()
            dialog.accept()
        }
        function onFeedbackFailed() {
            dialog.sendFailed = true
        }
    }
}
