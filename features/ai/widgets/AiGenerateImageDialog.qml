import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets

// Asks what picture the AI should draw.
Dialog {
    id: dialog
    objectName: "aiGenerateImageDialog"

    // The description without blanks around it, never empty.
    signal described(string description)

    parent: Overlay.overlay
    modal: true
    width: parent ? Math.min(parent.width - 32, 440) : 400
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? (parent.height - height) / 2 : 0
    onOpened: {
        description.clear()
        description.forceActiveFocus()
    }

    header: RowLayout {
        spacing: 8
        Item { implicitWidth: 12 }
        VeskaIcon { width: 22; height: 22; name: "auto_awesome"; color: Theme.primary }
        Label {
            Layout.fillWidth: true
            topPadding: 16
            bottomPadding: 8
            text: "Tạo ảnh bằng AI"
            textFormat: Text.PlainText
            font: Theme.titleMedium
        }
    }
    contentItem: ColumnLayout {
        spacing: 10
        Label {
            Layout.fillWidth: true
            text: "Nhập mô tả chi tiết bức ảnh bạn muốn AI vẽ:"
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: Theme.bodyMedium
        }
        TextArea {
            id: description
            objectName: "aiImageDescription"
            Layout.fillWidth: true
            Layout.maximumHeight: 90
            placeholderText: "VD: Một chú mèo phi hành gia trong không gian lấp lánh sao..."
            textFormat: TextEdit.PlainText
            wrapMode: TextEdit.Wrap
            font: Theme.bodyMedium
            background: Rectangle { radius: 8; color: Theme.background; border.color: Theme.border }
        }
    }
    footer: DialogButtonBox {
        Button {
            objectName: "aiImageCancel"
            text: "Hủy"
            flat: true
            onClicked: dialog.close()
        }
        Button {
            objectName: "aiImageDraw"
            text: "Vẽ ảnh"
            highlighted: true
            onClicked: {
                const trimmed = description.text.trim()
                if (trimmed.length === 0)
                    return
                dialog.close()
                dialog.described(trimmed)
            }
        }
    }
}
