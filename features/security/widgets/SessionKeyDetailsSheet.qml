import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets

// The identity keys of one session, each copyable, in a sheet from the bottom.
Popup {
    id: sheet

    property var controller
    property var session: ({})

    function show(row) {
        session = row
        open()
    }

    parent: Overlay.overlay
    width: Math.min(parent ? parent.width : 600, 640)
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? parent.height - height : 0
    modal: true
    padding: 20
    background: Rectangle {
        color: Theme.surface
        radius: 20
        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: 20
            color: Theme.surface
        }
    }

    contentItem: ColumnLayout {
        spacing: 12

        RowLayout {
            spacing: 10
            VeskaIcon { width: 24; height: 24; name: "key"; color: Theme.primary }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                Text {
                    text: "Thông tin Khóa Mã hóa E2EE"
                    color: Theme.textPrimary
                    font.family: Theme.fontFamily
                    font.pixelSize: 16
                    font.bold: true
                }
                Text {
                    Layout.fillWidth: true
                    elide: Text.ElideRight
                    text: sheet.session.displayName || ""
                    textFormat: Text.PlainText
                    color: Theme.textSecondary
                    font.family: Theme.fontFamily
                    font.pixelSize: 13
                }
            }
            ToolButton {
                objectName: "keySheetClose"
                contentItem: VeskaIcon { name: "close"; color: Theme.textSecondary }
                onClicked: sheet.close()
            }
        }

        Repeater {
            model: [
                { label: "Device ID", value: sheet.session.deviceId || "" },
                { label: "Curve25519 (Olm Key)", value: sheet.session.curve25519 || "" },
                { label: "Ed25519 (Identity Key)", value: sheet.session.ed25519 || "" }
            ]
            ColumnLayout {
                required property var modelData
                Layout.fillWidth: true
                spacing: 4
                RowLayout {
                    Text {
                        Layout.fillWidth: true
                        text: modelData.label
                        textFormat: Text.PlainText
                        color: Theme.textSecondary
                        font.family: Theme.fontFamily
                        font.pixelSize: 12
                        font.bold: true
                    }
                    ToolButton {
                        implicitWidth: 28
                        implicitHeight: 28
                        contentItem: VeskaIcon { name: "copy"; color: Theme.textSecondary }
                        onClicked: sheet.controller.copy(modelData.value, "Đã sao chép " + modelData.label + "!")
                    }
                }
                TextEdit {
                    objectName: "keySheetValue"
                    Layout.fillWidth: true
                    readOnly: true
                    selectByMouse: true
                    wrapMode: TextEdit.WrapAnywhere
                    text: modelData.value
                    textFormat: TextEdit.PlainText
                    color: Theme.textPrimary
                    font.family: "monospace"
                    font.pixelSize: 12
                }
            }
        }

        VerificationActionButton {
            objectName: "keySheetCopyAll"
            text: "Sao chép toàn bộ"
            iconName: "copy"
            onClicked: {
                sheet.controller.copy(sheet.controller.keyDetailsText(sheet.session.deviceId),
                                      "Đã sao chép toàn bộ thông tin khóa mã hóa!", 4000, true)
                sheet.close()
            }
        }
    }
}
