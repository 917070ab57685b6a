import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Ai

// The assistant's input: what waits to be sent, the attach button, the
// field (Enter sends, Shift+Enter starts a new line) and send or stop.
Rectangle {
    id: bar

    required property AiPendingAttachments pending
    // An answer or a picture is on its way: stop instead of send.
    property bool streaming
    property alias text: inputField.text
    signal attachRequested()
    signal sendRequested()
    signal stopRequested()
    signal quickActionRequested(string prompt)

    function clear() { inputField.clear() }

    implicitHeight: column.implicitHeight + 16
    color: Theme.surface

    Rectangle { width: parent.width; height: 1; color: Theme.border }

    ColumnLayout {
        id: column
        x: 8
        y: 8
        width: bar.width - 16
        spacing: 6

        AiPendingArea {
            Layout.fillWidth: true
            pending: bar.pending
            onQuickActionRequested: prompt => bar.quickActionRequested(prompt)
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 6
            AiIconButton {
                objectName: "aiAttachButton"
                Layout.alignment: Qt.AlignBottom
                glyph: "image"
                tip: "Đính kèm hình ảnh"
                tint: Theme.primary
                onClicked: bar.attachRequested()
            }
            ScrollView {
                id: scroller
                Layout.fillWidth: true
                // One to four lines; longer text scrolls inside.
                Layout.preferredHeight: Math.min(inputField.implicitHeight, fourLines.height + inputField.topPadding + inputField.bottomPadding)
                TextArea {
                    id: inputField
                    objectName: "aiInputField"
                    placeholderText: bar.pending.images.length > 0 ? "Yêu cầu AI xử lý ảnh này..."
                                                                   : "Hỏi AI bất kỳ điều gì..."
                    textFormat: TextEdit.PlainText
                    PlainPlaceholder { field: inputField }
                    wrapMode: TextEdit.Wrap
                    font: Theme.bodyMedium
                    color: Theme.textPrimary
                    background: Rectangle { radius: 20; color: Theme.background; border.color: Theme.border }
                    leftPadding: 14
                    rightPadding: 14
                    Keys.onReturnPressed: event => bar.submit(event)
                    Keys.onEnterPressed: event => bar.submit(event)
                }
            }
            RoundButton {
                objectName: bar.streaming ? "ai_stop_button" : "ai_send_button"
                Layout.alignment: Qt.AlignBottom
                implicitWidth: 44
                implicitHeight: 44
                background: Rectangle { radius: 22; color: bar.streaming ? Theme.error : Theme.primary }
                contentItem: Item {
                    VeskaIcon {
                        anchors.centerIn: parent
                        width: 20
                        height: 20
                        name: bar.streaming ? "stop" : "send"
                        color: "white"
                    }
                }
                PlainToolTip {
                    visible: bar.streaming && parent.hovered
                    text: "Dừng trả lời"
                    delay: 400
                }
                onClicked: bar.streaming ? bar.stopRequested() : bar.sendRequested()
            }
        }
    }

    Text {
        id: fourLines
        visible: false
        text: "1\n2\n3\n4"
        font: inputField.font
    }

    function submit(event) {
        if (event.modifiers & Qt.ShiftModifier) {
            event.accepted = false
            return
        }
        event.accepted = true
        bar.sendRequested()
    }
}
