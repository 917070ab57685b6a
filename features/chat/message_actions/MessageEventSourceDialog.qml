import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Chat

// The event's id, sender, time, type and raw body.
MessageDialogFrame {
    id: dialog
    objectName: "eventSourceDialog"

    required property MessageActionsController controller
    property var details: ({})

    function ask(eventId) {
        details = controller.reading.eventDetails(eventId)
        if (details.eventId)
            open()
    }

    title: "Chi tiết sự kiện (Event Details)"
    height: Math.min(parent ? parent.height - 48 : 520, implicitHeight)

    Flickable {
        Layout.fillWidth: true
        Layout.fillHeight: true
        Layout.preferredHeight: lines.implicitHeight
        clip: true
        contentHeight: lines.implicitHeight
        ColumnLayout {
            id: lines
            width: parent.width
            spacing: 6
            Text {
                objectName: "eventSourceId"
                Layout.fillWidth: true
                wrapMode: Text.WrapAnywhere
                textFormat: Text.StyledText // sanitised: the id is escaped
                text: "Event ID: <b>" + (dialog.details.eventId || "").replace(/&/g, "&amp;").replace(/</g, "&lt;") + "</b>"
                color: Theme.textPrimary
            }
            Text { Layout.fillWidth: true; wrapMode: Text.Wrap; text: "Sender: " + (dialog.details.sender || ""); textFormat: Text.PlainText; color: Theme.textPrimary }
            Text { Layout.fillWidth: true; text: "Thời gian: " + (dialog.details.time || ""); textFormat: Text.PlainText; color: Theme.textPrimary }
            Text { objectName: "eventSourceType"; text: "Loại: " + (dialog.details.type || ""); textFormat: Text.PlainText; color: Theme.textPrimary }
            Text { text: "Nội dung:"; font.bold: true; color: Theme.textPrimary }
            Rectangle {
                Layout.fillWidth: true
                implicitHeight: raw.implicitHeight + 16
                radius: 8
                color: Theme.isDark ? "#0F172A" : "#F1F5F9"
                TextEdit {
                    id: raw
                    objectName: "eventSourceBody"
                    x: 8
                    y: 8
                    width: parent.width - 16
                    readOnly: true
                    selectByMouse: true
                    wrapMode: TextEdit.WrapAnywhere
                    textFormat: TextEdit.PlainText
                    text: dialog.details.body || ""
                    font.family: "monospace"
                    color: Theme.textPrimary
                }
            }
        }
    }

    buttons: [
        MessageDialogButton {
            objectName: "eventSourceCopyId"
            text: "Sao chép Event ID"
            onClicked: {
                dialog.close()
                dialog.controller.reading.copyText(dialog.details.eventId, "Đã sao chép Event ID", false)
            }
        },
        MessageDialogButton { text: "Đóng"; onClicked: dialog.close() }
    ]
}
