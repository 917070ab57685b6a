import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.Widgets
import Tessaly.Ai

// A fenced code block of an AI answer: its label, the copy action and the
// code, looking the same in the light and the dark theme.
Item {
    id: root
    objectName: "aiMarkdownCode"

    required property string code
    required property string label

    implicitHeight: frame.height + 16

    Rectangle {
        id: frame
        y: 8
        width: parent.width
        height: header.height + body.implicitHeight
        radius: 10
        color: "#1E1E2E"
        border.width: 1
        border.color: Qt.rgba(1, 1, 1, 0.1)

        Rectangle {
            id: header
            x: 1
            y: 1
            width: parent.width - 2
            height: 32
            radius: 10
            color: "#181825"
            // Only the top corners are round.
            Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 10; color: parent.color }

            Text {
                objectName: "aiMarkdownCodeLabel"
                anchors.left: parent.left
                anchors.leftMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                text: root.label
                textFormat: Text.PlainText
                font.family: "monospace"
                font.pixelSize: 11
                font.bold: true
                color: "#BAC2DE"
            }
            MouseArea {
                objectName: "aiMarkdownCodeCopy"
                anchors.right: parent.right
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                width: copyRow.implicitWidth + 8
                height: parent.height
                cursorShape: Qt.PointingHandCursor
                onClicked: AiMarkdownBlocks.copyCode(root, root.code)
                Row {
                    id: copyRow
                    anchors.centerIn: parent
                    spacing: 4
                    VeskaIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        implicitWidth: 13
                        implicitHeight: 13
                        name: "copy"
                        color: "#BAC2DE"
                    }
                    Text {
                        text: "Sao chép"
                        font.pixelSize: 11
                        color: "#BAC2DE"
                    }
                }
            }
        }

        TextEdit {
            id: body
            objectName: "aiMarkdownCodeText"
            y: header.height + 1
            width: parent.width
            padding: 12
            text: root.code
            textFormat: TextEdit.PlainText
            readOnly: true
            selectByMouse: true
            wrapMode: TextEdit.Wrap
            font.family: "monospace"
            font.pixelSize: 13
            color: "#CDD6F4"
            selectionColor: "#45475A"
        }
    }
}
