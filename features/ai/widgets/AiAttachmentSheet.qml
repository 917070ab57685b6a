import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets

// The sheet behind the attach button; every entry closes it, then acts.
Popup {
    id: sheet
    objectName: "aiAttachmentSheet"

    signal galleryRequested()
    signal cameraRequested()
    signal fileRequested()
    signal generateRequested()

    parent: Overlay.overlay
    modal: true
    width: parent ? Math.min(parent.width, 560) : 360
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? parent.height - height : 0
    padding: 0
    background: Rectangle {
        color: Theme.isDark ? "#1E293B" : "white"
        radius: 20
        Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 20; color: parent.color }
    }

    contentItem: ColumnLayout {
        spacing: 0
        Item { implicitHeight: 12 }
        Repeater {
            model: [
                { key: "gallery", icon: "image", tint: "#3B82F6", title: "Thư viện hình ảnh",
                  subtitle: "Chọn ảnh từ thiết bị để AI phân tích hoặc làm đẹp" },
                { key: "camera", icon: "photo_camera", tint: "#10B981", title: "Chụp ảnh mới",
                  subtitle: "Chụp trực tiếp từ camera" },
                { key: "file", icon: "insert_drive_file", tint: "#F59E0B", title: "Tệp tài liệu & Âm thanh",
                  subtitle: "PDF, Word, Excel, ghi âm (.mp3, .m4a, .wav) để AI đọc/nghe" },
                { key: "generate", icon: "auto_awesome", tint: "#8B5CF6", title: "Tạo ảnh AI (Text-to-Image)",
                  subtitle: "Nhập câu lệnh mô tả để AI sinh ảnh mới" }
            ]
            delegate: ItemDelegate {
                required property var modelData
                objectName: "aiAttach_" + modelData.key
                Layout.fillWidth: true
                implicitHeight: 64
                background: Rectangle { color: parent.hovered ? Theme.accentSurface : "transparent" }
                contentItem: RowLayout {
                    spacing: 14
                    Rectangle {
                        implicitWidth: 40
                        implicitHeight: 40
                        radius: 20
                        color: Qt.alpha(modelData.tint, 0.15)
                        VeskaIcon { anchors.centerIn: parent; width: 22; height: 22; name: modelData.icon; color: modelData.tint }
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 2
                        Text {
                            text: modelData.title
                            textFormat: Text.PlainText
                            color: Theme.textPrimary
                            font: Theme.titleSmall
                        }
                        Text {
                            Layout.fillWidth: true
                            text: modelData.subtitle
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            color: Theme.textSecondary
                            font: Theme.bodySmall
                        }
                    }
                }
                onClicked: {
                    sheet.close()
                    if (modelData.key === "gallery")
                        sheet.galleryRequested()
                    else if (modelData.key === "camera")
                        sheet.cameraRequested()
                    else if (modelData.key === "file")
                        sheet.fileRequested()
                    else
                        sheet.generateRequested()
                }
            }
        }
        Item { implicitHeight: 16 }
    }
}
