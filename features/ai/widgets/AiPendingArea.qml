import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Ai

// What waits to go with the next turn: chips of files and documents, the
// pictures with their quick actions.
ColumnLayout {
    id: area

    required property AiPendingAttachments pending
    signal quickActionRequested(string prompt)

    visible: !pending.empty
    spacing: 6

    Flow {
        objectName: "aiPendingFiles"
        Layout.fillWidth: true
        visible: area.pending.fileNames.length > 0 || area.pending.documentNames.length > 0
        spacing: 6
        Repeater {
            model: area.pending.fileNames
            delegate: AiFileChip {
                required property string modelData
                required property int index
                icon: (area.pending.files[index] || "").startsWith("data:audio/") ? "music_note" : "insert_drive_file"
                name: modelData
                onRemoved: area.pending.remove(AiPendingAttachments.Files, index)
            }
        }
        Repeater {
            model: area.pending.documentNames
            delegate: AiFileChip {
                required property string modelData
                required property int index
                icon: "text_snippet"
                name: modelData
                onRemoved: area.pending.remove(AiPendingAttachments.Documents, index)
            }
        }
    }

    ColumnLayout {
        objectName: "aiPendingImages"
        Layout.fillWidth: true
        visible: area.pending.images.length > 0
        spacing: 6
        RowLayout {
            spacing: 6
            VeskaIcon { width: 16; height: 16; name: "auto_awesome"; color: Theme.primary }
            Text {
                objectName: "aiPendingCaption"
                text: "Đã đính kèm " + area.pending.images.length + " hình ảnh (Chọn tác vụ AI nhanh):"
                textFormat: Text.PlainText
                color: Theme.textSecondary
                font: Theme.labelMedium
            }
        }
        ScrollView {
            Layout.fillWidth: true
            Layout.preferredHeight: strip.implicitHeight
            ScrollBar.horizontal.policy: ScrollBar.AsNeeded
            Row {
                id: strip
                spacing: 8
                Repeater {
                    model: area.pending.imageUrls
                    delegate: Column {
                        required property string modelData
                        required property int index
                        objectName: "aiPendingImage" + index
                        spacing: 2
                        Item {
                            width: 60
                            height: 60
                            Rectangle {
                                anchors.fill: parent
                                anchors.margins: 0
                                radius: 8
                                color: "transparent"
                                border.color: Theme.primary
                                border.width: 2
                                Image {
                                    anchors.fill: parent
                                    anchors.margins: 2
                                    source: modelData
                                    sourceSize: Qt.size(112, 112)
                                    fillMode: Image.PreserveAspectCrop
                                }
                            }
                            Rectangle {
                                objectName: "aiRemovePendingImage"
                                width: 18
                                height: 18
                                radius: 9
                                x: parent.width - width - 2
                                y: 2
                                color: "#EF4444"
                                VeskaIcon { anchors.centerIn: parent; width: 12; height: 12; name: "close"; color: "white" }
                                TapHandler { onTapped: area.pending.remove(AiPendingAttachments.Images, index) }
                            }
                        }
                        Text {
                            objectName: "aiPendingImageName"
                            width: 60
                            visible: index < area.pending.imageNames.length
                            text: area.pending.imageNames[index] || ""
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            color: Theme.textSecondary
                            font: Theme.labelSmall
                        }
                    }
                }
                Repeater {
                    model: [
                        { label: "✨ Làm cho hình đẹp hơn",
                          prompt: "Hãy phân tích hình ảnh này và đưa ra đánh giá chuyên môn về bố cục, ánh sáng, màu sắc. Đồng thời hướng dẫn chi tiết các bước chỉnh sửa (hoặc gợi ý prompt tạo lại ảnh hoàn mỹ chất lượng cao) để làm cho bức ảnh này trở nên đẹp và hoàn hảo nhất." },
                        { label: "🔍 Mô tả chi tiết",
                          prompt: "Hãy phân tích và mô tả chi tiết tất cả các đối tượng, bố cục, màu sắc và nội dung trong bức ảnh này." },
                        { label: "📝 Trích xuất chữ (OCR)",
                          prompt: "Hãy nhận diện và trích xuất toàn bộ các đoạn văn bản có trong bức ảnh này." }
                    ]
                    delegate: Rectangle {
                        required property var modelData
                        required property int index
                        objectName: "aiQuickAction" + index
                        y: 14
                        implicitWidth: actionLabel.implicitWidth + 20
                        implicitHeight: 32
                        radius: 16
                        color: Theme.accentSurface
                        Text {
                            id: actionLabel
                            anchors.centerIn: parent
                            text: modelData.label
                            textFormat: Text.PlainText
                            color: Theme.accentText
                            font: Theme.labelMedium
                        }
                        TapHandler { onTapped: area.quickActionRequested(modelData.prompt) }
                    }
                }
            }
        }
        Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: Theme.border }
    }
}
