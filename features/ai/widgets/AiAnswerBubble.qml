import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets

// One answer of the AI, on the left: its pictures, its text, its note and,
// once complete, what can be done with it.
Item {
    id: bubble

    property var images: []
    property string content
    property bool streaming
    property bool failed
    property string note
    property bool showsActions
    // The last record of the conversation may be asked again.
    property bool regenerable
    property bool speaking
    signal imageTapped(string url)
    signal copyRequested()
    signal speakRequested()
    signal regenerateRequested()

    implicitHeight: column.implicitHeight

    Rectangle {
        id: badge
        x: 12
        width: 32
        height: 32
        radius: 16
        color: Theme.accentSurface
        VeskaIcon { anchors.centerIn: parent; width: 18; height: 18; name: "face"; color: Theme.primary }
    }

    ColumnLayout {
        id: column
        anchors.left: badge.right
        anchors.leftMargin: 8
        width: Math.min(bubble.width * 0.85, bubble.width - 64)
        spacing: 4

        Rectangle {
            id: frame
            objectName: "aiAnswerBubble"
            Layout.fillWidth: true
            implicitHeight: body.implicitHeight + 20
            radius: 16
            color: Theme.surface
            border.width: 1
            border.color: bubble.failed ? Qt.rgba(1, 0.32, 0.32, 0.6) : Theme.border
            // The corner beside the badge is less rounded.
            Rectangle {
                width: 12
                height: 12
                x: 0
                y: 0
                radius: 4
                color: parent.color
                border.width: 0
            }

            ColumnLayout {
                id: body
                x: 12
                y: 10
                width: frame.width - 24
                spacing: 8
                Flow {
                    Layout.fillWidth: true
                    visible: bubble.images.length > 0
                    spacing: 6
                    Repeater {
                        model: bubble.images
                        delegate: Image {
                            required property string modelData
                            objectName: "aiAnswerImage"
                            width: 260
                            height: 260
                            source: modelData
                            sourceSize: Qt.size(520, 520)
                            fillMode: Image.PreserveAspectCrop
                            asynchronous: true
                            TapHandler { onTapped: bubble.imageTapped(parent.source) }
                        }
                    }
                }
                // The answer's blocks, every piece of them drawn as plain text.
                AIMarkdownMessage {
                    objectName: "aiAnswerText"
                    Layout.fillWidth: true
                    content: bubble.content
                    isStreaming: bubble.streaming
                }
            }
        }

        Text {
            objectName: "ai_message_notice"
            Layout.fillWidth: true
            visible: bubble.note.length > 0
            text: bubble.note
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: Theme.textSecondary
            font.family: Theme.fontFamily
            font.pixelSize: 12
            font.italic: true
        }

        Row {
            objectName: "aiAnswerActions"
            visible: bubble.showsActions
            spacing: 2
            AiIconButton {
                objectName: "aiCopyAnswer"
                glyph: "copy"
                tip: "Sao chép toàn bộ"
                glyphSize: 16
                implicitWidth: 30
                implicitHeight: 30
                onClicked: bubble.copyRequested()
            }
            AiIconButton {
                objectName: "aiSpeakAnswer"
                glyph: bubble.speaking ? "stop" : "campaign"
                tip: bubble.speaking ? "Dừng đọc" : "Nghe AI đọc"
                tint: bubble.speaking ? "#F59E0B" : Theme.textSecondary
                glyphSize: 16
                implicitWidth: 30
                implicitHeight: 30
                onClicked: bubble.speakRequested()
            }
            AiIconButton {
                objectName: "aiRegenerateAnswer"
                visible: bubble.regenerable
                glyph: "refresh"
                tip: "Tạo lại câu trả lời"
                glyphSize: 16
                implicitWidth: 30
                implicitHeight: 30
                onClicked: bubble.regenerateRequested()
            }
        }
    }
}
