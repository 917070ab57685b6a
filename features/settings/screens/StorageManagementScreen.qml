import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Settings
import Tessaly.Widgets

// "Quản lý bộ nhớ": what the account's media cache holds on disk, in three
// fixed shares, and the clearing of the caches. Vietnamese in every language.
Item {
    id: screen
    objectName: "storageManagementScreen"

    StorageManagementController {
        id: controller
        objectName: "storageController"
        onCleared: SnackBar.showTone(screen, "✅ Đã xóa toàn bộ bộ nhớ đệm hình ảnh và file tạm!", 4000, "success")
    }

    Component.onCompleted: controller.reload()

    Rectangle {
        anchors.fill: parent
        color: Theme.background
    }

    VeskaAppBar {
        id: bar
        width: parent.width
        title: "Quản lý bộ nhớ"
        ToolButton {
            id: refreshButton
            objectName: "storageRefresh"
            HoverTip { shown: refreshButton.hovered; text: "Tải lại số liệu" }
            contentItem: VeskaIcon { name: "refresh"; color: bar.titleColor }
            onClicked: controller.reload()
        }
    }

    Flickable {
        id: scroller
        anchors.top: bar.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        contentHeight: column.implicitHeight + 48
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        ColumnLayout {
            id: column
            width: Math.min(700, scroller.width - 32)
            x: (scroller.width - width) / 2
            y: 24
            spacing: 20

            Rectangle {
                Layout.alignment: Qt.AlignHCenter
                Layout.preferredWidth: 200
                Layout.preferredHeight: 200
                radius: 100
                color: "transparent"
                border.width: 10
                border.color: Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, 0.25)

                BusyIndicator {
                    objectName: "storageSpinner"
                    anchors.centerIn: parent
                    visible: controller.loading
                    running: visible
                }
                ColumnLayout {
                    anchors.centerIn: parent
                    spacing: 4
                    Text {
                        objectName: "storageTotal"
                        Layout.alignment: Qt.AlignHCenter
                        visible: !controller.loading
                        text: controller.totalText
                        textFormat: Text.PlainText
                        color: Theme.accentText
                        font.family: Theme.fontFamily
                        font.pixelSize: 30
                        font.bold: true
                    }
                    Text {
                        objectName: "storageFileCount"
                        Layout.alignment: Qt.AlignHCenter
                        Layout.topMargin: controller.loading ? 72 : 0
                        text: controller.fileCountText
                        textFormat: Text.PlainText
                        color: Theme.textSecondary
                        font: Theme.bodySmall
                    }
                }
            }

            Rectangle {
                Layout.fillWidth: true
                implicitHeight: rows.implicitHeight + 16
                radius: 16
                color: Theme.surface
                border.color: Theme.border
                ColumnLayout {
                    id: rows
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 0
                    StorageItem {
                        objectName: "storageImages"
                        label: "Hình ảnh & Avatar"
                        size: controller.imageText
                        dot: "#3B82F6"
                    }
                    StorageItem {
                        objectName: "storageVideos"
                        label: "Video & Voice Note"
                        size: controller.videoText
                        dot: "#EF4444"
                    }
                    StorageItem {
                        objectName: "storageFiles"
                        label: "Tệp tin & Đính kèm Matrix"
                        size: controller.attachmentText
                        dot: "#F97316"
                    }
                }
            }

            RowLayout {
                Layout.fillWidth: true
                spacing: 10
                VeskaIcon {
                    Layout.preferredWidth: 18
                    Layout.preferredHeight: 18
                    Layout.alignment: Qt.AlignTop
                    name: "info_outline"
                    color: Theme.textSecondary
                }
                Text {
                    Layout.fillWidth: true
                    wrapMode: Text.Wrap
                    text: "Hệ thống tự động áp dụng cơ chế LRU Cache giới hạn 500MB, "
                          + "tự dọn dẹp các tệp cũ khi bộ nhớ đầy."
                    color: Theme.textSecondary
                    font: Theme.bodySmall
                }
            }

            Button {
                id: clearButton
                objectName: "storageClearButton"
                Layout.fillWidth: true
                Layout.preferredHeight: 48
                enabled: !controller.clearing
                onClicked: controller.clearCache()
                background: Rectangle {
                    radius: 12
                    color: clearButton.enabled ? Theme.primary
                                               : Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, 0.6)
                }
                contentItem: RowLayout {
                    spacing: 10
                    Item { Layout.fillWidth: true }
                    BusyIndicator {
                        visible: controller.clearing
                        running: visible
                        Layout.preferredWidth: 20
                        Layout.preferredHeight: 20
                        palette.dark: "white"
                    }
                    VeskaIcon {
                        visible: !controller.clearing
                        Layout.preferredWidth: 20
                        Layout.preferredHeight: 20
                        name: "delete"
                        color: "white"
                    }
                    Text {
                        objectName: "storageClearLabel"
                        text: controller.clearing ? "Đang dọn dẹp..." : "Dọn dẹp & Xóa bộ nhớ đệm ngay"
                        textFormat: Text.PlainText
                        color: "white"
                        font.family: Theme.fontFamily
                        font.pixelSize: 15
                        font.bold: true
                    }
                    Item { Layout.fillWidth: true }
                }
            }
        }
    }

    component StorageItem: RowLayout {
        property string label
        property string size
        property color dot
        Layout.fillWidth: true
        Layout.margins: 12
        spacing: 12
        Rectangle {
            Layout.preferredWidth: 12
            Layout.preferredHeight: 12
            radius: 6
            color: parent.dot
        }
        Text {
            Layout.fillWidth: true
            text: parent.label
            textFormat: Text.PlainText
            color: Theme.textPrimary
            font.family: Theme.fontFamily
            font.pixelSize: 15
        }
        Text {
            id: sizeLabel
            objectName: "storageItemSize"
            text: parent.size
            textFormat: Text.PlainText
            color: Theme.textPrimary
            font.family: Theme.fontFamily
            font.pixelSize: 15
            font.bold: true
        }
    }
}
