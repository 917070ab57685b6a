import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Social

// The composer's documents, one row each: the file's badge, its name, the
// badge label and size, and "Gỡ tệp".
ColumnLayout {
    id: rows

    required property CreatePostController controller
    required property var texts

    spacing: 8

    Repeater {
        model: rows.controller.files
        Rectangle {
            id: row
            required property var modelData
            required property int index
            objectName: "postDocumentRow" + index
            Layout.fillWidth: true
            implicitHeight: 60
            radius: 12
            color: Theme.surface
            border.color: Theme.border

            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 10
                anchors.rightMargin: 4
                spacing: 10
                Rectangle {
                    Layout.preferredWidth: 40
                    Layout.preferredHeight: 40
                    radius: 10
                    color: Qt.rgba(row.modelData.badgeColor.r, row.modelData.badgeColor.g, row.modelData.badgeColor.b, 0.14)
                    VeskaIcon {
                        anchors.centerIn: parent
                        width: 20
                        height: 20
                        name: row.modelData.badgeIcon
                        color: row.modelData.badgeColor
                    }
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 3
                    Text {
                        objectName: "postDocumentName"
                        Layout.fillWidth: true
                        text: row.modelData.name
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        color: Theme.textPrimary
                        font.family: Theme.fontFamily
                        font.pixelSize: 14
                        font.bold: true
                    }
                    RowLayout {
                        spacing: 6
                        Rectangle {
                            implicitWidth: label.implicitWidth + 8
                            implicitHeight: 16
                            radius: 4
                            color: Qt.rgba(row.modelData.badgeColor.r, row.modelData.badgeColor.g, row.modelData.badgeColor.b, 0.15)
                            Text {
                                id: label
                                objectName: "postDocumentBadge"
                                anchors.centerIn: parent
                                text: row.modelData.badgeLabel
                                textFormat: Text.PlainText
                                color: row.modelData.badgeColor
                                font.family: Theme.fontFamily
                                font.pixelSize: 10
                                font.bold: true
                            }
                        }
                        Text {
                            objectName: "postDocumentSize"
                            visible: row.modelData.sizeText !== ""
                            text: row.modelData.sizeText
                            textFormat: Text.PlainText
                            color: Theme.textSecondary
                            font.family: Theme.fontFamily
                            font.pixelSize: 12
                        }
                    }
                }
                ToolButton {
                    id: remove
                    objectName: "postDocumentRemove" + row.index
                    hoverEnabled: true
                    Accessible.name: rows.texts.fileRemove
                    contentItem: VeskaIcon { name: "close"; color: Theme.textSecondary; width: 18; height: 18 }
                    HoverTip { shown: remove.hovered; text: rows.texts.fileRemove }
                    onClicked: rows.controller.removeFile(row.index)
                }
            }
        }
    }
}
