import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Chat
import Tessaly.Home

// The reply composer under the pane's open thread: the quote banner, the
// picked image, attach and quick emoji buttons, the field and send. Enter
// sends unless Shift, Control or Alt is held; Escape drops the image, then
// the quote.
Rectangle {
    id: box
    objectName: "paneComposer"

    required property PaneThreadComposer composer

    function focusField() { field.forceActiveFocus() }

    implicitHeight: column.implicitHeight + 16
    color: Theme.surface
    Rectangle { width: parent.width; height: 1; color: Theme.border }

    Connections {
        target: box.composer
        function onFocusRequested() { field.forceActiveFocus() }
        function onSnackBar(text, durationMs) { SnackBar.show(box, text, durationMs) }
    }

    ColumnLayout {
        id: column
        x: 8
        y: 8
        width: parent.width - 16
        spacing: 6
        Rectangle {
            objectName: "paneQuoteBanner"
            visible: box.composer.replyTarget.eventId !== undefined
            Layout.fillWidth: true
            implicitHeight: 44
            radius: 8
            color: Theme.isDark ? "#1E293B" : "#F1F5F9"
            Rectangle { width: 3; height: parent.height; color: Theme.primary }
            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 10
                spacing: 8
                VeskaIcon { name: "reply"; width: 16; height: 16; color: Theme.primary }
                Column {
                    Layout.fillWidth: true
                    Text {
                        objectName: "paneQuoteSender"
                        width: parent.width
                        text: "Đang trả lời " + (box.composer.replyTarget.senderName || "")
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font.bold: true
                        font.pixelSize: 12
                        font.family: Theme.fontFamily
                        color: Theme.primary
                    }
                    Text {
                        objectName: "paneQuoteText"
                        width: parent.width
                        text: box.composer.replyTarget.text || ""
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        font.pixelSize: 12
                        font.family: Theme.fontFamily
                        color: Theme.textSecondary
                    }
                }
                ToolButton {
                    objectName: "paneQuoteClose"
                    contentItem: VeskaIcon { name: "close"; width: 16; height: 16; color: Theme.textSecondary }
                    ToolTip.visible: hovered
                    ToolTip.text: "Hủy trích dẫn (Esc)"
                    onClicked: box.composer.clearReply()
                }
            }
        }
        RowLayout {
            objectName: "panePickedImage"
            visible: box.composer.hasImage
            spacing: 10
            Item {
                implicitWidth: 64
                implicitHeight: 64
                Image {
                    anchors.fill: parent
                    source: box.composer.imageSource
                    sourceSize: Qt.size(128, 128)
                    fillMode: Image.PreserveAspectCrop
                    asynchronous: true
                }
                RoundButton {
                    objectName: "panePickedImageClose"
                    anchors.top: parent.top
                    anchors.right: parent.right
                    anchors.margins: -6
                    implicitWidth: 20
                    implicitHeight: 20
                    contentItem: VeskaIcon { name: "close"; width: 12; height: 12; color: "white" }
                    background: Rectangle { radius: 10; color: "#99000000" }
                    onClicked: box.composer.clearImage()
                }
            }
            Text {
                Layout.fillWidth: true
                text: "Hình ảnh sẽ được gửi cùng tin nhắn phản hồi"
                wrapMode: Text.Wrap
                font: Theme.bodySmall
                color: Theme.textSecondary
            }
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 2
            ToolButton {
                objectName: "paneAttachButton"
                contentItem: VeskaIcon { name: "image"; color: Theme.textSecondary }
                ToolTip.visible: hovered
                ToolTip.text: "Đính kèm tệp / hình ảnh"
                onClicked: box.composer.pickImage()
            }
            ToolButton {
                objectName: "paneEmojiButton"
                contentItem: VeskaIcon { name: "mood"; color: Theme.textSecondary }
                ToolTip.visible: hovered
                ToolTip.text: "Biểu tượng cảm xúc"
                onClicked: emojis.open()
            }
            ChatTextField {
                id: field
                objectName: "paneComposerField"
                Layout.fillWidth: true
                placeholderText: "Trả lời trong luồng…"
                text: box.composer.text
                onTextEdited: box.composer.text = text
                Keys.onPressed: event => {
                    event.accepted = box.composer.handleKey(event.key, event.modifiers, field.inputMethodComposing)
                }
            }
            RoundButton {
                objectName: "paneSendButton"
                enabled: !box.composer.sending
                implicitWidth: 36
                implicitHeight: 36
                background: Rectangle { radius: 18; color: Theme.primary; opacity: parent.enabled ? 1 : 0.6 }
                contentItem: Item {
                    VeskaIcon { anchors.centerIn: parent; visible: !box.composer.sending; name: "send"; width: 16; height: 16; color: "white" }
                    BusyIndicator { anchors.centerIn: parent; visible: box.composer.sending; running: visible; width: 16; height: 16 }
                }
                onClicked: box.composer.send()
            }
        }
    }

    Popup {
        id: emojis
        objectName: "paneEmojiPicker"
        parent: Overlay.overlay
        anchors.centerIn: parent
        width: 260
        padding: 12
        modal: true
        Overlay.modal: Rectangle { color: "transparent" }
        background: Rectangle { radius: 12; color: Theme.surface; border.color: Theme.border }
        contentItem: Flow {
            spacing: 6
            Repeater {
                model: ["👍", "❤️", "😂", "😮", "😢", "🙏", "🔥", "✨", "🎉", "👏", "🤝", "💯", "😊", "😍", "😎", "🤩"]
                delegate: ToolButton {
                    required property string modelData
                    text: modelData
                    font.pixelSize: 20
                    onClicked: {
                        emojis.close()
                        box.composer.appendEmoji(modelData)
                    }
                }
            }
        }
    }
}
