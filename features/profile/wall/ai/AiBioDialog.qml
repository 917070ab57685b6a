import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Profile

// Four ready-made bios, or one the AI writes from an optional request. The
// styles stay tappable while the AI writes.
WallAiDialog {
    id: dialog
    objectName: "aiBioDialog"

    titleText: "AI Tạo tiểu sử ấn tượng"

    // Its own messages: a failed request leaves the dialog open.
    contentItem: SnackBarHost {
        id: messages
        objectName: "aiBioMessages"
        implicitHeight: column.implicitHeight

        ColumnLayout {
            id: column
            width: parent.width
            spacing: 10

            Text {
                Layout.fillWidth: true
                text: "Chọn một phong cách tiểu sử bên dưới hoặc yêu cầu AI tạo riêng cho bạn:"
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: Theme.textSecondary
                font.family: Theme.fontFamily
                font.pixelSize: 14
            }
            Repeater {
                model: dialog.controller.bioStyles
                delegate: ColumnLayout {
                    id: row
                    required property var modelData
                    required property int index
                    Layout.fillWidth: true
                    spacing: 0
                    Rectangle {
                        visible: row.index > 0
                        Layout.fillWidth: true
                        implicitHeight: 1
                        color: Qt.alpha(Theme.border, 0.6)
                    }
                    ItemDelegate {
                        id: styleRow
                        objectName: "aiBioStyle" + row.index
                        Layout.fillWidth: true
                        onClicked: dialog.controller.chooseBioStyle(dialog.token, row.index)
                        background: Rectangle {
                            radius: 10
                            color: styleRow.down || styleRow.hovered ? Qt.alpha(dialog.accent, 0.08) : "transparent"
                        }
                        contentItem: RowLayout {
                            spacing: 10
                            ColumnLayout {
                                Layout.fillWidth: true
                                spacing: 3
                                Text {
                                    Layout.fillWidth: true
                                    text: row.modelData.title
                                    textFormat: Text.PlainText
                                    wrapMode: Text.Wrap
                                    color: Theme.textPrimary
                                    font.family: Theme.fontFamily
                                    font.pixelSize: 15
                                    font.bold: true
                                }
                                Text {
                                    Layout.fillWidth: true
                                    text: row.modelData.bio
                                    textFormat: Text.PlainText
                                    wrapMode: Text.Wrap
                                    color: Theme.textSecondary
                                    font.family: Theme.fontFamily
                                    font.pixelSize: 13
                                }
                            }
                            VeskaIcon {
                                name: "task_alt"
                                color: dialog.accent
                                Layout.preferredWidth: 20
                                Layout.preferredHeight: 20
                            }
                        }
                    }
                }
            }
            TextField {
                id: request
                objectName: "aiBioRequest"
                Layout.fillWidth: true
                enabled: !dialog.busy
                placeholderText: "Hoặc nhập yêu cầu (ví dụ: chuyên viên ESG, kỹ sư AI, logistics...)"
                font.family: Theme.fontFamily
                PlainPlaceholder { field: request }
            }
            Button {
                objectName: "aiBioGenerate"
                Layout.fillWidth: true
                enabled: !dialog.busy
                onClicked: dialog.controller.generateBio(dialog.token, request.text, messages)
                background: Rectangle {
                    implicitHeight: 44
                    radius: 12
                    color: dialog.accent
                    opacity: parent.enabled ? 1 : 0.6
                }
                contentItem: RowLayout {
                    spacing: 8
                    Item { Layout.fillWidth: true }
                    BusyIndicator {
                        visible: dialog.busy
                        running: visible
                        palette.dark: "white"
                        Layout.preferredWidth: 18
                        Layout.preferredHeight: 18
                    }
                    Text {
                        objectName: "aiBioGenerateLabel"
                        text: dialog.busy ? "AI đang sáng tạo tiểu sử..." : "Tạo tiểu sử bằng AI theo yêu cầu"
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
}
