import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Social

// What the editor edits: the author row, the text, the media grid, the file
// rows and the attachment bar, at most 640 wide, inside the paste and drop zone.
SocialPasteDropZone {
    id: zone

    required property EditPostController controller
    required property var texts
    readonly property alias field: field

    implicitWidth: 640
    implicitHeight: column.implicitHeight
    limitBytes: controller.uploadLimitBytes
    onFilesReceived: files => controller.ingestIncomingFiles(files)
    onFileRefused: text => controller.sayRefused(text)

    ColumnLayout {
        id: column
        width: zone.width
        spacing: 12

        RowLayout {
            spacing: 10
            Layout.fillWidth: true
            VeskaAvatar {
                size: 42
                avatarUrl: zone.controller.authorAvatarUrl
                name: zone.controller.authorName
            }
            Column {
                Layout.fillWidth: true
                spacing: 2
                Text {
                    objectName: "editAuthorName"
                    width: parent.width
                    text: zone.controller.authorName
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: Theme.textPrimary
                    font.family: Theme.fontFamily
                    font.pixelSize: 15
                    font.weight: Font.Bold
                }
                Text {
                    objectName: "editGroupLine"
                    width: parent.width
                    visible: text !== ""
                    text: zone.controller.groupLine
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: Theme.textSecondary
                    font.family: Theme.fontFamily
                    font.pixelSize: 12
                }
            }
        }

        TextArea {
            id: field
            objectName: "editPostField"
            Layout.fillWidth: true
            Layout.minimumHeight: 4 * font.pixelSize * 1.45 + topPadding + bottomPadding
            text: zone.controller.loadedText
            placeholderText: zone.texts.hint
            wrapMode: TextEdit.Wrap
            textFormat: TextEdit.PlainText
            color: Theme.textPrimary
            font.family: Theme.fontFamily
            font.pixelSize: 16
            background: null
            focus: true
            onTextChanged: zone.controller.text = text
            Keys.onPressed: event => {
                const enter = event.key === Qt.Key_Return || event.key === Qt.Key_Enter
                if (enter && (event.modifiers & (Qt.ControlModifier | Qt.MetaModifier))) {
                    zone.controller.save()
                    event.accepted = true
                } else if (event.matches(StandardKey.Paste) && zone.handlePaste()) {
                    event.accepted = true
                }
            }
            PlainPlaceholder { field: field }
        }

        Grid {
            id: grid
            objectName: "editMediaGrid"
            Layout.fillWidth: true
            visible: zone.controller.mediaTiles.length > 0
            columns: 3
            spacing: 8
            readonly property real side: (width - 2 * spacing) / 3
            Repeater {
                model: zone.controller.mediaTiles
                EditPostMediaTile {
                    required property int index
                    required property var modelData
                    objectName: "editMediaTile" + index
                    entry: modelData
                    width: grid.side
                    height: grid.side
                    removeName: zone.texts.remove
                    onRemoveRequested: zone.controller.removeMedia(index)
                }
            }
        }

        Repeater {
            model: zone.controller.fileRows
            EditPostFileRow {
                required property int index
                required property var modelData
                objectName: "editFileRow" + index
                Layout.fillWidth: true
                entry: modelData
                removeName: zone.texts.remove
                onRemoveRequested: zone.controller.removeFile(index)
            }
        }

        Rectangle {
            objectName: "editAttachmentBar"
            Layout.fillWidth: true
            implicitHeight: 52
            radius: 12
            color: "transparent"
            border.width: 1
            border.color: Theme.border
            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 14
                anchors.rightMargin: 6
                spacing: 2
                Text {
                    Layout.fillWidth: true
                    text: zone.texts.addAttachment
                    textFormat: Text.PlainText
                    color: Theme.textPrimary
                    font.family: Theme.fontFamily
                    font.pixelSize: 14
                    font.weight: Font.DemiBold
                }
                Repeater {
                    model: [
                        {key: "Images", icon: "image", tip: zone.texts.addImages, color: "#10B981"},
                        {key: "Video", icon: "videocam", tip: zone.texts.addVideo, color: "#EF4444"},
                        {key: "Documents", icon: "attach_file", tip: zone.texts.addDocuments, color: "#3B82F6"}
                    ]
                    ToolButton {
                        id: action
                        required property var modelData
                        objectName: "editAdd" + modelData.key
                        Accessible.name: modelData.tip
                        contentItem: VeskaIcon { name: action.modelData.icon; color: action.modelData.color; width: 22; height: 22 }
                        PlainToolTip {
                            objectName: "editAddTip"
                            visible: action.hovered
                            text: action.modelData.tip
                        }
                        onClicked: {
                            if (action.modelData.key === "Images")
                                zone.controller.pickImages()
                            else if (action.modelData.key === "Video")
                                zone.controller.pickVideo()
                            else
                                zone.controller.pickDocuments()
                        }
                    }
                }
            }
        }
    }
}
