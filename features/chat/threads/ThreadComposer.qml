import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Chat

// The reply bar of the thread view: the quoted message, one picked picture
// or file, the text field, a quick emoji and the send button. Enter sends
// (or Ctrl+Enter, as the user chose); Escape drops the quote, then the
// attachment.
Rectangle {
    id: composer
    objectName: "threadComposer"

    required property ThreadViewController thread
    readonly property alias attachment: picked

    function focusField() { field.forceActiveFocus() }
    function sendNow() {
        if (field.inputMethodComposing || composer.thread.sending)
            return
        composer.thread.send(field.text, picked)
    }

    ThreadComposerAttachment {
        id: picked
        onFeedback: (text, durationMs) => SnackBar.showTone(composer, text, durationMs, "error")
    }

    implicitHeight: column.implicitHeight + 16
    color: Theme.surface
    Rectangle { width: parent.width; height: 1; color: Theme.border }

    ColumnLayout {
        id: column
        x: 8
        y: 8
        width: parent.width - 16
        spacing: 6
        Rectangle {
            objectName: "threadReplyBanner"
            visible: composer.thread.replyTarget.eventId !== undefined
            Layout.fillWidth: true
            implicitHeight: 44
            radius: 8
            color: Theme.isDark ? "#1E293B" : "#F1F5F9"
            Rectangle { width: 3.5; height: parent.height; color: Theme.primary }
            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 12
                spacing: 8
                Column {
                    Layout.fillWidth: true
                    Text {
                        objectName: "threadReplyBannerSender"
                        width: parent.width
                        text: "↩ " + (composer.thread.replyTarget.senderName || "")
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font.bold: true
                        font.pixelSize: 12
                        color: Theme.primary
                    }
                    Text {
                        objectName: "threadReplyBannerText"
                        width: parent.width
                        text: composer.thread.replyTarget.text || ""
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        font.pixelSize: 12
                        color: Theme.textSecondary
                    }
                }
                ReplyMediaThumbnail {
                    visible: composer.thread.replyTarget.isMedia === true
                    size: 34
                    roomId: composer.thread.roomId
                    eventId: composer.thread.replyTarget.eventId || ""
                }
                ToolButton {
                    objectName: "threadCancelReply"
                    text: "✕"
                    ToolTip.visible: hovered
                    ToolTip.text: "Hủy trích dẫn (Esc)"
                    onClicked: composer.thread.clearReply()
                }
            }
        }
        Rectangle {
            objectName: "threadAttachmentPreview"
            visible: picked.present
            Layout.fillWidth: true
            implicitHeight: 62
            radius: 8
            color: Theme.isDark ? "#1E293B" : "#F1F5F9"
            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 6
                spacing: 8
                Rectangle {
                    implicitWidth: 50
                    implicitHeight: 50
                    radius: 6
                    clip: true
                    color: Theme.isDark ? "#334155" : "#E2E8F0"
                    Image {
                        objectName: "threadAttachmentThumbnail"
                        anchors.fill: parent
                        visible: picked.thumbnail !== ""
                        source: picked.thumbnail
                        fillMode: Image.PreserveAspectCrop
                    }
                    VeskaIcon {
                        objectName: "threadAttachmentKind"
                        anchors.centerIn: parent
                        visible: picked.thumbnail === ""
                        width: 26
                        height: 26
                        name: picked.kind === "image" ? "image" : picked.kind === "video" ? "videocam"
                            : picked.kind === "audio" ? "music_note" : "insert_drive_file"
                        color: Theme.textSecondary
                    }
                }
                Text {
                    objectName: "threadAttachmentName"
                    Layout.fillWidth: true
                    text: picked.fileName
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font: Theme.bodyMedium
                    color: Theme.textPrimary
                }
                ToolButton {
                    objectName: "threadRemoveAttachment"
                    text: "✕"
                    ToolTip.visible: hovered
                    ToolTip.text: "Xóa tệp đính kèm"
                    onClicked: picked.clear()
                }
            }
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 4
            ToolButton {
                objectName: "threadAttachButton"
                enabled: !composer.thread.sending
                contentItem: VeskaIcon { name: "attach_file"; color: Theme.textSecondary }
                ToolTip.visible: hovered
                ToolTip.text: "Đính kèm tệp / hình ảnh"
                onClicked: attachMenu.open()
            }
            ToolButton {
                objectName: "threadEmojiButton"
                enabled: !composer.thread.sending
                contentItem: VeskaIcon { name: "mood"; color: Theme.textSecondary }
                ToolTip.visible: hovered
                ToolTip.text: "Biểu tượng cảm xúc"
                onClicked: emojiPicker.open()
            }
            ScrollView {
                Layout.fillWidth: true
                Layout.maximumHeight: 96
                ChatTextArea {
                    id: field
                    objectName: "threadComposerField"
                    wrapMode: TextEdit.Wrap
                    placeholderText: composer.thread.hintText
                    text: composer.thread.composerText
                    onTextChanged: composer.thread.composerText = text
                    Keys.onPressed: event => {
                        if (event.isAutoRepeat || field.inputMethodComposing)
                            return
                        if (event.key === Qt.Key_Escape && composer.thread.replyTarget.eventId !== undefined) {
                            composer.thread.clearReply()
                            event.accepted = true
                            return
                        }
                        if (event.key === Qt.Key_Escape && picked.present) {
                            picked.clear()
                            event.accepted = true
                            return
                        }
                        if (event.key !== Qt.Key_Return && event.key !== Qt.Key_Enter)
                            return
                        if (composer.thread.enterSends(event.modifiers)) {
                            composer.sendNow()
                            event.accepted = true
                        }
                    }
                }
            }
            RoundButton {
                objectName: "threadSendButton"
                enabled: !composer.thread.sending
                implicitWidth: 40
                implicitHeight: 40
                background: Rectangle { radius: 20; color: Theme.primary; opacity: parent.enabled ? 1 : 0.6 }
                contentItem: Item {
                    VeskaIcon { anchors.centerIn: parent; visible: !composer.thread.sending; name: "send"; width: 18; height: 18; color: "white" }
                    BusyIndicator { anchors.centerIn: parent; visible: composer.thread.sending; running: visible; width: 18; height: 18 }
                }
                onClicked: composer.sendNow()
            }
        }
    }

    Popup {
        id: emojiPicker
        objectName: "threadEmojiPicker"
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
                        emojiPicker.close()
                        composer.thread.composerText = field.text + modelData
                        field.cursorPosition = field.length
                    }
                }
            }
        }
    }

    // The attachment menu: a picture or any file.
    Popup {
        id: attachMenu
        objectName: "threadAttachMenu"
        parent: Overlay.overlay
        x: 0
        y: parent ? parent.height - height : 0
        width: parent ? parent.width : 0
        padding: 8
        modal: true
        background: Rectangle {
            color: Theme.surface
            radius: 16
            Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 16; color: parent.color }
        }
        contentItem: ColumnLayout {
            spacing: 0
            Repeater {
                model: [{name: "threadAttachImage", icon: "image", title: "Hình ảnh", subtitle: ""},
                        {name: "threadAttachFile", icon: "insert_drive_file", title: "Tệp", subtitle: "Tài liệu, video, âm thanh"}]
                delegate: ChatItemDelegate {
                    id: entry
                    required property var modelData
                    required property int index
                    objectName: modelData.name
                    Layout.fillWidth: true
                    contentItem: RowLayout {
                        spacing: 14
                        VeskaIcon { implicitWidth: 24; implicitHeight: 24; name: entry.modelData.icon; color: Theme.primary }
                        Column {
                            Layout.fillWidth: true
                            Text { text: entry.modelData.title; textFormat: Text.PlainText; font: Theme.bodyLarge; color: Theme.textPrimary }
                            Text {
                                visible: text !== ""
                                text: entry.modelData.subtitle
                                textFormat: Text.PlainText
                                font: Theme.bodySmall
                                color: Theme.textSecondary
                            }
                        }
                    }
                    onClicked: {
                        attachMenu.close()
                        if (index === 0)
                            picked.pickImage()
                        else
                            picked.pickFile()
                    }
                }
            }
        }
    }
}
