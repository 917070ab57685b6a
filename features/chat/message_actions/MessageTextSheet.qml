import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Chat

// The message's plain text to select from, or to copy whole.
ChatBottomSheet {
    id: sheet
    objectName: "selectableTextSheet"

    required property MessageActionsController controller
    property string text

    function ask(eventId) {
        text = controller.reading.selectableText(eventId)
        if (text !== "")
            open()
    }

    title: "Chọn và sao chép văn bản"
    height: Math.min(parent ? parent.height * 0.5 + 140 : 480, column.implicitHeight + 120)

    ColumnLayout {
        id: column
        anchors.fill: parent
        spacing: 8
        RowLayout {
            Layout.fillWidth: true
            Text {
                Layout.fillWidth: true
                text: "Chạm giữ một từ và kéo thanh trượt để bôi đen đoạn văn bản cần sao chép."
                wrapMode: Text.Wrap
                color: Theme.textSecondary
                font: Theme.bodySmall
            }
            MessageDialogButton {
                objectName: "selectableTextCopyAll"
                text: "Chép tất cả"
                    onClicked: {
                    sheet.close()
                    sheet.controller.reading.copyText(sheet.text, "Đã sao chép toàn bộ tin nhắn", true)
                }
            }
        }
        Flickable {
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.maximumHeight: sheet.parent ? sheet.parent.height * 0.5 : 360
            Layout.preferredHeight: selectable.implicitHeight
            clip: true
            contentHeight: selectable.implicitHeight
            TextEdit {
                id: selectable
                objectName: "selectableText"
                width: parent.width
                readOnly: true
                selectByMouse: true
                wrapMode: TextEdit.Wrap
                textFormat: TextEdit.PlainText
                text: sheet.text
                color: Theme.textPrimary
                font: Theme.bodyLarge
            }
        }
    }
}
