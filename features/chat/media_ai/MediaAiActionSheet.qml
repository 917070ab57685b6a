import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.Widgets
import Tessaly.App

// What the AI should do with the file: one row per offered action.
Popup {
    id: sheet
    objectName: "mediaAiActionSheet"

    property string fileName: ""
    property var actions: []
    // -1 until a row is tapped.
    property int chosen: -1
    signal answered(int action)

    function ask(name, offered) {
        fileName = name
        actions = offered
        chosen = -1
        open()
    }

    parent: Overlay.overlay
    modal: true
    focus: true
    width: parent ? parent.width : 0
    y: parent ? parent.height - implicitHeight : 0
    padding: 0
    topPadding: 8
    bottomPadding: 16
    background: Rectangle { color: Theme.surface; radius: 16 }
    onClosed: answered(chosen)

    contentItem: ColumnLayout {
        spacing: 0
        MediaAiSheetHandle { Layout.alignment: Qt.AlignHCenter; Layout.bottomMargin: 12 }
        RowLayout {
            Layout.leftMargin: 20
            Layout.rightMargin: 20
            spacing: 12
            VeskaIcon { implicitWidth: 24; implicitHeight: 24; name: "auto_awesome"; color: Theme.primary }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                Text {
                    objectName: "mediaAiActionSheetTitle"
                    text: "Hỏi AI về tệp này"
                    font.family: Theme.fontFamily
                    font.pixelSize: 16
                    font.bold: true
                    color: Theme.textPrimary
                }
                Text {
                    objectName: "mediaAiActionSheetFileName"
                    Layout.fillWidth: true
                    text: sheet.fileName
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font.family: Theme.fontFamily
                    font.pixelSize: 13
                    color: Theme.textSecondary
                }
            }
        }
        Rectangle { Layout.fillWidth: true; Layout.topMargin: 12; height: 1; color: Theme.border }
        Repeater {
            model: sheet.actions
            delegate: ItemDelegate {
                id: row
                required property var modelData
                objectName: "media_ai_action_" + modelData.name
                Layout.fillWidth: true
                onClicked: {
                    sheet.chosen = modelData.action
                    sheet.close()
                }
                contentItem: RowLayout {
                    spacing: 16
                    VeskaIcon { implicitWidth: 24; implicitHeight: 24; name: row.modelData.icon; color: Theme.primary }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 2
                        Text {
                            objectName: "mediaAiActionTitle"
                            text: row.modelData.title
                            textFormat: Text.PlainText
                            font.family: Theme.fontFamily
                            font.pixelSize: 15
                            font.weight: Font.Medium
                            color: Theme.textPrimary
                        }
                        Text {
                            objectName: "mediaAiActionSubtitle"
                            Layout.fillWidth: true
                            text: row.modelData.subtitle
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            font.family: Theme.fontFamily
                            font.pixelSize: 12
                            color: Theme.textSecondary
                        }
                    }
                }
            }
        }
    }
}
