import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.Widgets
import Tessaly.App
import Tessaly.Chat
import Tessaly.Ai

// The streamed answer of one analysis; closing the sheet stops it.
Popup {
    id: sheet
    objectName: "mediaAiResultSheet"

    property MediaAiResultController controller: null

    parent: Overlay.overlay
    modal: true
    width: parent ? parent.width : 0
    height: parent ? parent.height * 0.75 : 0
    y: parent ? parent.height - height : 0
    padding: 0
    topPadding: 8
    background: Rectangle { color: Theme.surface; radius: 16 }
    onClosed: if (controller) controller.close()

    contentItem: ColumnLayout {
        spacing: 0
        MediaAiSheetHandle { Layout.alignment: Qt.AlignHCenter; Layout.bottomMargin: 8 }
        RowLayout {
            Layout.leftMargin: 20
            Layout.rightMargin: 8
            spacing: 12
            VeskaIcon { implicitWidth: 24; implicitHeight: 24; name: "auto_awesome"; color: Theme.primary }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                Text {
                    objectName: "mediaAiResultTitle"
                    text: sheet.controller ? sheet.controller.title : ""
                    textFormat: Text.PlainText
                    font.family: Theme.fontFamily
                    font.pixelSize: 16
                    font.bold: true
                    color: Theme.textPrimary
                }
                Text {
                    objectName: "mediaAiResultFileName"
                    Layout.fillWidth: true
                    text: sheet.controller ? sheet.controller.fileName : ""
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font.family: Theme.fontFamily
                    font.pixelSize: 13
                    color: Theme.textSecondary
                }
            }
            ToolButton {
                objectName: "media_ai_close_icon_button"
                onClicked: sheet.close()
                contentItem: VeskaIcon { implicitWidth: 22; implicitHeight: 22; name: "close"; color: Theme.textSecondary }
            }
        }
        ProgressBar {
            objectName: "mediaAiResultProgress"
            Layout.fillWidth: true
            Layout.preferredHeight: 2
            visible: sheet.controller !== null && sheet.controller.running
            indeterminate: true
        }
        ScrollView {
            Layout.fillWidth: true
            Layout.fillHeight: true
            contentWidth: availableWidth
            ColumnLayout {
                width: parent.width
                spacing: 12
                RowLayout {
                    objectName: "mediaAiResultWaiting"
                    Layout.margins: 20
                    visible: sheet.controller !== null && sheet.controller.running && sheet.controller.answer === ""
                    spacing: 12
                    BusyIndicator { implicitWidth: 20; implicitHeight: 20; running: parent.visible }
                    Text {
                        text: "Đang phân tích..."
                        font.family: Theme.fontFamily
                        font.pixelSize: 14
                        color: Theme.textSecondary
                    }
                }
                Rectangle {
                    objectName: "mediaAiResultErrorBox"
                    Layout.fillWidth: true
                    Layout.margins: 20
                    visible: sheet.controller !== null && sheet.controller.errorText !== ""
                    implicitHeight: errorRow.implicitHeight + 24
                    radius: 8
                    color: Qt.rgba(Theme.error.r, Theme.error.g, Theme.error.b, 0.08)
                    RowLayout {
                        id: errorRow
                        anchors.fill: parent
                        anchors.margins: 12
                        spacing: 8
                        VeskaIcon { implicitWidth: 20; implicitHeight: 20; name: "error_outline"; color: Theme.error }
                        Text {
                            objectName: "mediaAiResultError"
                            Layout.fillWidth: true
                            text: sheet.controller ? sheet.controller.errorText : ""
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            font.family: Theme.fontFamily
                            font.pixelSize: 14
                            color: Theme.error
                        }
                    }
                }
                AIMarkdownMessage {
                    objectName: "mediaAiResultAnswer"
                    Layout.fillWidth: true
                    Layout.leftMargin: 20
                    Layout.rightMargin: 20
                    content: sheet.controller ? sheet.controller.answer : ""
                }
            }
        }
        RowLayout {
            Layout.fillWidth: true
            Layout.margins: 12
            spacing: 8
            Item { Layout.fillWidth: true }
            Button {
                objectName: "media_ai_copy_button"
                text: "Sao chép"
                enabled: sheet.controller !== null && sheet.controller.canCopy
                onClicked: sheet.controller.copy()
            }
            Button {
                objectName: "media_ai_close_button"
                text: "Đóng"
                highlighted: true
                onClicked: sheet.close()
            }
        }
    }
}
