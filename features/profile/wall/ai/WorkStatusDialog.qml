import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Profile

// Five ready-made work statuses, a typed one, or none. It asks no AI.
WallAiDialog {
    id: dialog
    objectName: "workStatusDialog"

    property string currentStatus

    titleText: "Cập nhật trạng thái làm việc"
    iconName: "flash_on"
    accent: Theme.primary

    function apply(status) {
        dialog.close()
        dialog.controller.applyWorkStatus(status)
    }

    Button {
        objectName: "workStatusRemove"
        visible: dialog.currentStatus !== ""
        flat: true
        palette.buttonText: "#EF4444"
        text: "Gỡ trạng thái"
        onClicked: dialog.apply("")
    }

    contentItem: ColumnLayout {
        spacing: 6
        Repeater {
            model: dialog.controller.workStatuses
            delegate: ItemDelegate {
                id: statusRow
                required property var modelData
                required property int index
                readonly property bool current: modelData.status === dialog.currentStatus
                objectName: "workStatusRow" + index
                Layout.fillWidth: true
                onClicked: dialog.apply(modelData.status)
                background: Rectangle {
                    radius: 10
                    color: statusRow.current ? Qt.alpha(Theme.primary, 0.1)
                                             : statusRow.down || statusRow.hovered ? Qt.alpha(Theme.primary, 0.05)
                                                                                   : "transparent"
                }
                contentItem: RowLayout {
                    spacing: 12
                    Text {
                        text: statusRow.modelData.icon
                        textFormat: Text.PlainText
                        font.pixelSize: 24
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 2
                        Text {
                            Layout.fillWidth: true
                            text: statusRow.modelData.title
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            color: Theme.textPrimary
                            font.family: Theme.fontFamily
                            font.pixelSize: 14
                            font.bold: true
                        }
                        Text {
                            Layout.fillWidth: true
                            text: statusRow.modelData.description
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            color: Theme.textSecondary
                            font.family: Theme.fontFamily
                            font.pixelSize: 12
                        }
                    }
                    VeskaIcon {
                        objectName: "workStatusCurrent" + statusRow.index
                        visible: statusRow.current
                        name: "check_circle"
                        color: Theme.primary
                        Layout.preferredWidth: 20
                        Layout.preferredHeight: 20
                    }
                }
            }
        }
        RowLayout {
            Layout.fillWidth: true
            Layout.topMargin: 6
            spacing: 8
            TextField {
                id: custom
                objectName: "workStatusCustom"
                Layout.fillWidth: true
                placeholderText: "Hoặc nhập trạng thái tùy chỉnh (VD: 🌟 Đang trực ca)..."
                font.family: Theme.fontFamily
                PlainPlaceholder { field: custom }
            }
            FilledButton {
                objectName: "workStatusSave"
                text: "Lưu"
                fill: Theme.primary
                onClicked: {
                    const status = dialog.controller.customWorkStatus(custom.text)
                    if (status !== "")
                        dialog.apply(status)
                }
            }
        }
    }
}
