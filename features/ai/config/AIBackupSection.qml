import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Ai

// The fallback switch and the backup list of the working copy, in anchored
// rows: a layout inside the screen's layout would keep the heights it measured
// before its texts wrapped, and draw over the section below.
Column {
    id: section
    objectName: "aiBackupSection"

    required property AIConfigController controller
    spacing: 8

    Item {
        objectName: "aiBackupTitleRow"
        width: section.width
        height: Math.max(sectionTitle.implicitHeight, addButton.implicitHeight)
        Text {
            id: sectionTitle
            anchors.left: parent.left
            anchors.right: addButton.left
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            text: "5. API Dự phòng & Chuyển đổi lỗi (Fallback)"
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: Theme.textPrimary
            font.family: Theme.fontFamily
            font.pixelSize: 15
            font.bold: true
        }
        Button {
            id: addButton
            objectName: "aiBackupAdd"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            flat: true
            text: "+ Thêm API"
            onClicked: section.controller.openBackupSheet(-1)
        }
    }
    AISwitchRow {
        width: section.width
        title: "Tự động chuyển sang API dự phòng khi gặp lỗi"
        text: "Nếu API chính gặp sự cố (quá tải, hết quota, timeout), hệ thống sẽ thử lần lượt các API dự phòng bên dưới và API mặc định."
        switchName: "aiAutoFallback"
        checked: section.controller.autoFallback
        onToggled: on => section.controller.autoFallback = on
    }
    Rectangle {
        objectName: "aiBackupEmpty"
        visible: section.controller.backups.length === 0
        width: section.width
        height: Math.max(emptyText.implicitHeight, emptyIcon.height) + 24
        radius: 10
        color: "transparent"
        border.color: Theme.border
        VeskaIcon {
            id: emptyIcon
            x: 12
            anchors.verticalCenter: parent.verticalCenter
            width: 22
            height: 22
            name: "dynamic_feed_outline"
            color: Theme.textSecondary
        }
        Text {
            id: emptyText
            objectName: "aiBackupEmptyText"
            anchors.left: emptyIcon.right
            anchors.leftMargin: 8
            anchors.right: parent.right
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            text: "Chưa có API dự phòng bổ sung. Hệ thống luôn sẵn sàng fallback về \"Tessaly AI (Mặc định)\" khi API chính gặp sự cố."
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: Theme.textSecondary
            font.family: Theme.fontFamily
            font.pixelSize: 12
        }
    }
    Repeater {
        model: section.controller.backups
        Rectangle {
            id: backupRow
            required property var modelData
            required property int index
            objectName: "aiBackupRow_" + index
            width: section.width
            height: rowLayout.implicitHeight + 16
            radius: 10
            color: modelData.enabled ? Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, 0.06) : "transparent"
            border.color: modelData.enabled ? Theme.primary : Theme.border
            // One line of texts each, elided: the row's height never waits for a wrap.
            RowLayout {
                id: rowLayout
                anchors.fill: parent
                anchors.margins: 8
                VeskaIcon {
                    name: backupRow.modelData.enabled ? "task_alt" : "cloud_off"
                    color: backupRow.modelData.enabled ? Theme.primary : "grey"
                    Layout.preferredWidth: 22
                    Layout.preferredHeight: 22
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    Text {
                        Layout.fillWidth: true
                        text: backupRow.modelData.name
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font.bold: true
                        color: backupRow.modelData.enabled ? Theme.textPrimary : "grey"
                        font.family: Theme.fontFamily
                    }
                    Text {
                        objectName: "aiBackupDetail_" + backupRow.index
                        Layout.fillWidth: true
                        text: backupRow.modelData.detail
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        color: Theme.textSecondary
                        font.family: Theme.fontFamily
                        font.pixelSize: 12
                    }
                }
                Switch {
                    objectName: "aiBackupEnabled_" + backupRow.index
                    checked: backupRow.modelData.enabled
                    onToggled: section.controller.setBackupEnabled(backupRow.index, checked)
                }
                ToolButton {
                    objectName: "aiBackupEdit_" + backupRow.index
                    contentItem: VeskaIcon { name: "edit"; color: Theme.textSecondary }
                    onClicked: section.controller.openBackupSheet(backupRow.index)
                }
                ToolButton {
                    objectName: "aiBackupDelete_" + backupRow.index
                    contentItem: VeskaIcon { name: "delete"; color: "#EF4444" }
                    onClicked: section.controller.deleteBackup(backupRow.index)
                }
            }
        }
    }
}
