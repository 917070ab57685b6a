import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.Widgets
import Tessaly.App
import Tessaly.Chat

// Screen capture: the system's clip tool, or screenshots already on disk.
Popup {
    id: sheet
    objectName: "chatScreenCaptureSheet"

    required property ChatAttachmentController controller

    function run(action) {
        close()
        action()
    }

    parent: Overlay.overlay
    modal: true
    focus: true
    width: parent ? Math.min(parent.width, 520) : 0
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? parent.height - implicitHeight : 0
    padding: 16
    background: Rectangle { color: Theme.surface; radius: 16 }

    contentItem: ColumnLayout {
        spacing: 8
        RowLayout {
            Text {
                Layout.fillWidth: true
                text: "Chụp ảnh & Ảnh màn hình"
                font.family: Theme.fontFamily
                font.pixelSize: 16
                font.bold: true
                color: Theme.textPrimary
            }
            ToolButton {
                objectName: "chatScreenCaptureClose"
                contentItem: VeskaIcon { implicitWidth: 20; implicitHeight: 20; name: "close"; color: Theme.textSecondary }
                onClicked: sheet.close()
            }
        }
        Repeater {
            model: [
                { name: "clip", title: "Cắt màn hình Windows (Snipping Tool)", subtitle: "Mở công cụ cắt màn hình (Win + Shift + S)" },
                { name: "pick", title: "Chọn ảnh chụp màn hình từ máy", subtitle: "Duyệt thư mục ảnh và chèn ảnh đã chụp sẵn" }
            ]
            delegate: ItemDelegate {
                required property var modelData
                objectName: "screen_capture_" + modelData.name
                Layout.fillWidth: true
                onClicked: sheet.run(() => modelData.name === "clip" ? sheet.controller.openScreenClip()
                                                                   : sheet.controller.pickImages())
                contentItem: ColumnLayout {
                    spacing: 2
                    Text { text: modelData.title; textFormat: Text.PlainText; font.family: Theme.fontFamily; font.pixelSize: 15; color: Theme.textPrimary }
                    Text { text: modelData.subtitle; textFormat: Text.PlainText; font.family: Theme.fontFamily; font.pixelSize: 12; color: Theme.textSecondary }
                }
            }
        }
        Rectangle {
            Layout.fillWidth: true
            implicitHeight: tip.implicitHeight + 24
            radius: 8
            color: Theme.background
            Text {
                id: tip
                anchors.fill: parent
                anchors.margins: 12
                wrapMode: Text.WordWrap
                text: "Mẹo chụp nhanh: nhấn phím Win + Shift + S (Windows) hoặc ⌘ + Shift + 4 (macOS) để cắt vùng màn hình, sau đó dán thẳng vào khung chat bằng Ctrl + V. Ảnh dán sẽ hiện ngay trong bảng xem trước để bạn thêm chú thích trước khi gửi."
                font.family: Theme.fontFamily
                font.pixelSize: 12
                color: Theme.textSecondary
            }
        }
    }
}
