import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Settings
import Tessaly.Widgets

// "Tùy chọn tải lên media": how picked media is treated before upload, per user.
Item {
    id: screen
    objectName: "mediaUploadSettingsScreen"

    readonly property var modes: [
        { name: "autoOptimize", title: "Tự động tối ưu",
          description: "Tự động chọn cách xử lý phù hợp trước khi tải lên." },
        { name: "alwaysOptimize", title: "Luôn tối ưu", description: "Ưu tiên giảm dung lượng khi có thể." },
        { name: "original", title: "Giữ nguyên tệp gốc",
          description: "Gửi nguyên tệp đã chọn, không yêu cầu tối ưu." }
    ]

    MediaUploadSettingsController {
        id: controller
        objectName: "mediaUploadSettingsController"
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.isDark ? "#0F172A" : "#F4F6FA"
    }

    VeskaAppBar {
        id: bar
        width: parent.width
        title: "Tùy chọn tải lên media"
    }

    BusyIndicator {
        objectName: "mediaUploadLoading"
        anchors.centerIn: parent
        visible: controller.loading
        running: visible
    }

    Flickable {
        id: list
        visible: !controller.loading
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        contentHeight: column.implicitHeight + 40
        clip: true

        ColumnLayout {
            id: column
            width: Math.min(list.width - 32, 760)
            x: (list.width - width) / 2
            y: 20
            spacing: 12

            Text {
                text: "TẢI LÊN MEDIA"
                color: Theme.textSecondary
                font.family: Theme.fontFamily
                font.pixelSize: 13
                font.bold: true
            }

            Rectangle {
                Layout.fillWidth: true
                implicitHeight: choices.implicitHeight
                radius: 14
                color: Theme.isDark ? "#1E293B" : "white"
                border.width: 1
                border.color: Theme.isDark ? "#334155" : "#E2E8F0"

                ColumnLayout {
                    id: choices
                    width: parent.width
                    spacing: 0
                    Repeater {
                        model: screen.modes
                        delegate: ChoiceRadioRow {
                            required property var modelData
                            objectName: "uploadMode_" + modelData.name
                            title: modelData.title
                            description: modelData.description
                            selected: controller.mode === modelData.name
                            onChosen: controller.selectMode(modelData.name)
                        }
                    }
                }
            }

            Text {
                objectName: "mediaUploadNote"
                Layout.fillWidth: true
                text: "Bạn vẫn có thể đổi lựa chọn cho riêng từng lần gửi trong màn hình xem trước. Ở Phase 2, lựa chọn này chỉ được lưu và đính kèm vào hàng đợi; app chưa thay đổi tệp hay thực hiện transcoding."
                wrapMode: Text.Wrap
                color: Theme.textSecondary
                font.family: Theme.fontFamily
                font.pixelSize: 12
            }
        }
    }
}
