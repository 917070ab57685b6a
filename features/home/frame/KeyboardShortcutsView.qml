import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Home
import Tessaly.Widgets

// Every keyboard shortcut of the desktop app, by group, with its keys.
Rectangle {
    id: view
    objectName: "keyboardShortcutsView"

    property bool showClose: false
    // The close button; the host closes whatever shows the view.
    signal close()

    color: Theme.surface

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 20
        spacing: 16

        RowLayout {
            Layout.fillWidth: true
            spacing: 12
            Text {
                text: "⌨"
                color: Theme.accentText
                font.pixelSize: 26
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                Text {
                    objectName: "keyboardShortcutsTitle"
                    Layout.fillWidth: true
                    text: "Bộ phím tắt Doanh nghiệp"
                    color: Theme.textPrimary
                    font: Theme.titleLarge
                    elide: Text.ElideRight
                }
                Text {
                    Layout.fillWidth: true
                    text: "Thao tác nhanh trên giao diện Web & Desktop"
                    color: Theme.textSecondary
                    font: Theme.bodySmall
                    elide: Text.ElideRight
                }
            }
            ToolButton {
                objectName: "keyboardShortcutsClose"
                visible: view.showClose
                text: "✕"
                onClicked: view.close()
            }
        }

        ListView {
            objectName: "keyboardShortcutsList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            spacing: 14
            model: ShortcutCatalogue.groups
            delegate: Column {
                id: group
                required property var modelData
                width: ListView.view.width
                spacing: 8

                Text {
                    objectName: "shortcutGroupHeading"
                    text: group.modelData.name.toUpperCase()
                    textFormat: Text.PlainText
                    color: Theme.textTertiary
                    font: Theme.labelSmall
                }
                Repeater {
                    model: group.modelData.entries
                    delegate: RowLayout {
                        id: entry
                        required property var modelData
                        objectName: "shortcutRow_" + modelData.id
                        width: group.width
                        spacing: 12
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 2
                            Text {
                                Layout.fillWidth: true
                                text: entry.modelData.title
                                textFormat: Text.PlainText
                                color: Theme.textPrimary
                                font.family: Theme.fontFamily
                                font.pixelSize: 14
                                font.bold: true
                                wrapMode: Text.WordWrap
                            }
                            Text {
                                Layout.fillWidth: true
                                text: entry.modelData.description
                                textFormat: Text.PlainText
                                color: Theme.textSecondary
                                font: Theme.bodySmall
                                wrapMode: Text.WordWrap
                            }
                        }
                        Flow {
                            Layout.preferredWidth: Math.min(implicitWidth, group.width / 2)
                            Layout.alignment: Qt.AlignRight | Qt.AlignVCenter
                            layoutDirection: Qt.RightToLeft
                            spacing: 4
                            Repeater {
                                model: entry.modelData.keyLabels.slice().reverse()
                                delegate: KeyCap {
                                    required property string modelData
                                    label: modelData
                                }
                            }
                        }
                    }
                }
            }
        }

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: tip.implicitHeight + 20
            radius: 8
            color: Theme.accentSurface
            RowLayout {
                id: tip
                anchors.fill: parent
                anchors.margins: 10
                spacing: 8
                Text {
                    text: "💡"
                    font.pixelSize: 16
                }
                Text {
                    Layout.fillWidth: true
                    text: "Mẹo: Kéo thả tệp bất kỳ vào khung chat để gửi ngay, hoặc dán ảnh trực tiếp bằng Ctrl + V."
                    color: Theme.textPrimary
                    font: Theme.bodySmall
                    wrapMode: Text.WordWrap
                }
            }
        }
    }
}
