import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets

// One turn of the user, on the right: its pictures, the names of its other
// files and its text.
Item {
    id: bubble

    property var images: []
    property var chipNames: []
    property string content
    signal imageTapped(string url)

    implicitHeight: frame.height

    Text {
        id: measure
        visible: false
        text: bubble.content
        textFormat: Text.PlainText
        font: Theme.bodyMedium
    }
    VeskaAvatar {
        id: avatar
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.bottom: frame.bottom
        size: 32
    }
    Rectangle {
        id: frame
        objectName: "aiUserBubble"
        anchors.right: avatar.left
        anchors.rightMargin: 8
        width: Math.min(bubble.width * 0.75,
                       Math.max(40, measure.implicitWidth + 2, bubble.images.length * 146 - 6,
                                bubble.chipNames.length > 0 ? 200 : 0) + 24)
        height: column.implicitHeight + 20
        radius: 16
        color: Theme.primary
        // The corner beside the avatar is less rounded.
        Rectangle { width: 12; height: 12; anchors.right: parent.right; anchors.bottom: parent.bottom; radius: 4; color: parent.color }

        ColumnLayout {
            id: column
            x: 12
            y: 10
            width: frame.width - 24
            spacing: 0
            Flow {
                Layout.fillWidth: true
                visible: bubble.images.length > 0
                spacing: 6
                Repeater {
                    model: bubble.images
                    delegate: Image {
                        required property string modelData
                        objectName: "aiUserImage"
                        width: 140
                        height: 140
                        source: modelData
                        sourceSize: Qt.size(280, 280)
                        fillMode: Image.PreserveAspectCrop
                        asynchronous: true
                        TapHandler { onTapped: bubble.imageTapped(parent.source) }
                    }
                }
            }
            Flow {
                Layout.fillWidth: true
                Layout.topMargin: bubble.images.length > 0 ? 4 : 0
                visible: bubble.chipNames.length > 0
                layoutDirection: Qt.RightToLeft
                spacing: 4
                Repeater {
                    model: bubble.chipNames
                    delegate: Rectangle {
                        required property string modelData
                        objectName: "aiUserFileChip"
                        implicitWidth: chipRow.implicitWidth + 12
                        implicitHeight: 24
                        radius: 12
                        color: Qt.rgba(1, 1, 1, 0.2)
                        Row {
                            id: chipRow
                            anchors.centerIn: parent
                            spacing: 4
                            VeskaIcon { width: 14; height: 14; name: "insert_drive_file"; color: "white" }
                            Text {
                                objectName: "aiUserFileChipName"
                                width: Math.min(implicitWidth, 180)
                                text: modelData
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                color: "white"
                                font: Theme.labelMedium
                            }
                        }
                    }
                }
            }
            TextEdit {
                objectName: "aiUserText"
                Layout.fillWidth: true
                Layout.topMargin: (bubble.images.length > 0 || bubble.chipNames.length > 0) ? 8 : 0
                visible: bubble.content.length > 0
                text: bubble.content
                textFormat: TextEdit.PlainText
                readOnly: true
                selectByMouse: true
                wrapMode: TextEdit.Wrap
                color: "white"
                font: Theme.bodyMedium
            }
        }
    }
}
