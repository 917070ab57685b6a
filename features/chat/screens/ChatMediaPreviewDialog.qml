import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.Widgets
import Tessaly.App
import Tessaly.Chat

// The pre-send preview: the picked files, each removable, one caption and,
// for pictures, how they are uploaded.
Popup {
    id: dialog
    objectName: "chatMediaPreviewDialog"

    property ChatAttachmentController controller
    property bool confirmed: false

    function openWith(caption) {
        captionField.text = caption
        confirmed = false
        open()
    }

    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    focus: true
    width: parent ? Math.min(parent.width - 32, 440) : 0
    padding: 16
    background: Rectangle { color: Theme.surface; radius: 16 }
    onClosed: if (!confirmed && controller) controller.cancelPreview()

    Connections {
        target: dialog.controller
        // Removing the last file ends the preview.
        function onPreviewChanged() {
            if (dialog.opened && dialog.controller.previewItems.length === 0)
                dialog.close()
        }
    }

    contentItem: ColumnLayout {
        spacing: 12
        Text {
            objectName: "chatMediaPreviewTitle"
            Layout.fillWidth: true
            text: dialog.controller ? "Gửi đến " + dialog.controller.previewRoomLabel : ""
            elide: Text.ElideRight
            font.family: Theme.fontFamily
            font.pixelSize: 16
            font.bold: true
            color: Theme.textPrimary
        }
        Repeater {
            model: dialog.controller ? dialog.controller.previewItems : []
            delegate: RowLayout {
                id: row
                required property var modelData
                required property int index
                objectName: "chatMediaPreviewItem_" + index
                Layout.fillWidth: true
                spacing: 8
                VeskaIcon {
                    implicitWidth: 22
                    implicitHeight: 22
                    name: row.modelData.isImage ? "image" : "article"
                    color: Theme.primary
                }
                Text {
                    Layout.fillWidth: true
                    text: row.modelData.name
                    elide: Text.ElideMiddle
                    font.family: Theme.fontFamily
                    font.pixelSize: 14
                    color: Theme.textPrimary
                }
                ToolButton {
                    objectName: "chatMediaPreviewRemove_" + row.index
                    contentItem: VeskaIcon { implicitWidth: 18; implicitHeight: 18; name: "close"; color: Theme.textSecondary }
                    onClicked: dialog.controller.removePreviewItem(row.index)
                }
            }
        }
        RowLayout {
            objectName: "chatMediaPreviewUploadModeRow"
            Layout.fillWidth: true
            visible: dialog.controller ? dialog.controller.previewItems.some(item => item.isImage) : false
            Text {
                text: "Chất lượng ảnh"
                font.family: Theme.fontFamily
                font.pixelSize: 14
                color: Theme.textSecondary
            }
            ComboBox {
                objectName: "chatMediaPreviewUploadMode"
                Layout.fillWidth: true
                // In the order of MediaUploadMode.
                model: ["Tự động tối ưu", "Luôn tối ưu ảnh", "Gửi ảnh gốc"]
                currentIndex: dialog.controller ? dialog.controller.previewUploadMode : 0
                onActivated: index => dialog.controller.previewUploadMode = index
            }
        }
        TextField {
            id: captionField
            objectName: "chatMediaPreviewCaption"
            Layout.fillWidth: true
            placeholderText: "Thêm chú thích..."
            font.family: Theme.fontFamily
        }
        RowLayout {
            Layout.alignment: Qt.AlignRight
            Button {
                objectName: "chatMediaPreviewCancel"
                text: "Hủy"
                flat: true
                onClicked: dialog.close()
            }
            Button {
                objectName: "chatMediaPreviewSend"
                text: "Gửi"
                highlighted: true
                onClicked: {
                    dialog.confirmed = true
                    dialog.close()
                    dialog.controller.confirmPreview(captionField.text)
                }
            }
        }
    }
}
