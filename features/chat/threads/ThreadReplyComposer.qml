import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Chat

// The reply bar under a thread: the quoted message, the picked attachment,
// attach and quick emoji buttons, the field and send. Where it stands is a
// matter of its parameters: the thread view's bar takes any file through its
// menu and several lines, the desktop pane's one picture straight away and
// one line. What the keys do is the caller's keyHandler.
Rectangle {
    id: bar
    objectName: "threadReplyComposer"

    // The quoted message (eventId, senderName, text, isMedia); empty without one.
    property var replyTarget: ({})
    // The quote's sender line starts with this, after the reply icon when quoteIcon.
    property string quoteLead: "↩ "
    property bool quoteIcon: false
    // The room of the quote's media thumbnail.
    property string roomId
    property string text
    // The field's placeholder, drawn as plain text by the field.
    property string hint
    property bool sending: false
    // Several lines in a scrolling area, or one line.
    property bool multiLine: true
    // The attach button opens the menu of a picture or any file; else it picks a picture.
    property bool attachesFiles: true
    // The picked attachment: "image", "video", "audio" or "file", with its
    // thumbnail ("" for none) and its name or, without one, the note.
    property bool attachmentPresent: false
    property string attachmentKind: "file"
    property string attachmentThumbnail
    property string attachmentName
    property string attachmentNote
    // A key went down in the field; true when the caller took it.
    property var keyHandler: (key, modifiers, composing, autoRepeat) => false
    readonly property Item field: fieldSlot.item

    signal textEdited(string text)
    signal sendRequested()
    signal quoteCleared()
    signal attachmentCleared()
    signal imagePickRequested()
    signal filePickRequested()
    signal emojiPicked(string emoji)

    function focusField() { if (field) field.focusText() }
    function handleKey(event) {
        event.accepted = bar.keyHandler(event.key, event.modifiers, field.inputMethodComposing, event.isAutoRepeat)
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
            objectName: "replyQuoteBanner"
            visible: bar.replyTarget.eventId !== undefined
            Layout.fillWidth: true
            implicitHeight: 44
            radius: 8
            color: Theme.isDark ? "#1E293B" : "#F1F5F9"
            Rectangle { width: 3.5; height: parent.height; color: Theme.primary }
            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 12
                spacing: 8
                VeskaIcon { visible: bar.quoteIcon; name: "reply"; width: 16; height: 16; color: Theme.primary }
                Column {
                    Layout.fillWidth: true
                    Text {
                        objectName: "replyQuoteSender"
                        width: parent.width
                        text: bar.quoteLead + (bar.replyTarget.senderName || "")
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font.bold: true
                        font.pixelSize: 12
                        font.family: Theme.fontFamily
                        color: Theme.accentText
                    }
                    Text {
                        objectName: "replyQuoteText"
                        width: parent.width
                        text: bar.replyTarget.text || ""
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        font.pixelSize: 12
                        font.family: Theme.fontFamily
                        color: Theme.textSecondary
                    }
                }
                ReplyMediaThumbnail {
                    visible: bar.replyTarget.isMedia === true
                    size: 34
                    roomId: bar.roomId
                    eventId: bar.replyTarget.eventId || ""
                }
                ToolButton {
                    objectName: "replyQuoteClose"
                    contentItem: VeskaIcon { name: "close"; width: 16; height: 16; color: Theme.textSecondary }
                    ToolTip.visible: hovered
                    ToolTip.text: "Hủy trích dẫn (Esc)"
                    onClicked: bar.quoteCleared()
                }
            }
        }
        Rectangle {
            objectName: "replyAttachmentPreview"
            visible: bar.attachmentPresent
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
                        objectName: "replyAttachmentThumbnail"
                        anchors.fill: parent
                        visible: bar.attachmentThumbnail !== ""
                        source: bar.attachmentThumbnail
                        sourceSize: Qt.size(100, 100)
                        fillMode: Image.PreserveAspectCrop
                        asynchronous: true
                    }
                    VeskaIcon {
                        objectName: "replyAttachmentKind"
                        anchors.centerIn: parent
                        visible: bar.attachmentThumbnail === ""
                        width: 26
                        height: 26
                        name: bar.attachmentKind === "image" ? "image" : bar.attachmentKind === "video" ? "videocam"
                            : bar.attachmentKind === "audio" ? "music_note" : "insert_drive_file"
                        color: Theme.textSecondary
                    }
                }
                Text {
                    objectName: "replyAttachmentName"
                    Layout.fillWidth: true
                    text: bar.attachmentName !== "" ? bar.attachmentName : bar.attachmentNote
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font: bar.attachmentName !== "" ? Theme.bodyMedium : Theme.bodySmall
                    color: bar.attachmentName !== "" ? Theme.textPrimary : Theme.textSecondary
                }
                ToolButton {
                    objectName: "replyRemoveAttachment"
                    text: "✕"
                    ToolTip.visible: hovered
                    ToolTip.text: "Xóa tệp đính kèm"
                    onClicked: bar.attachmentCleared()
                }
            }
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 4
            ToolButton {
                objectName: "replyAttachButton"
                enabled: !bar.sending
                contentItem: VeskaIcon { name: bar.attachesFiles ? "attach_file" : "image"; color: Theme.textSecondary }
                ToolTip.visible: hovered
                ToolTip.text: "Đính kèm tệp / hình ảnh"
                onClicked: bar.attachesFiles ? attachMenu.open() : bar.imagePickRequested()
            }
            ToolButton {
                objectName: "replyEmojiButton"
                enabled: !bar.sending
                contentItem: VeskaIcon { name: "mood"; color: Theme.textSecondary }
                ToolTip.visible: hovered
                ToolTip.text: "Biểu tượng cảm xúc"
                onClicked: emojiPicker.open()
            }
            Loader {
                id: fieldSlot
                Layout.fillWidth: true
                Layout.maximumHeight: 96
                sourceComponent: bar.multiLine ? areaField : lineField
            }
            RoundButton {
                objectName: "replySendButton"
                enabled: !bar.sending
                implicitWidth: 40
                implicitHeight: 40
                background: Rectangle { radius: 20; color: Theme.primary; opacity: parent.enabled ? 1 : 0.6 }
                contentItem: Item {
                    VeskaIcon { anchors.centerIn: parent; visible: !bar.sending; name: "send"; width: 18; height: 18; color: "white" }
                    BusyIndicator { anchors.centerIn: parent; visible: bar.sending; running: visible; width: 18; height: 18 }
                }
                onClicked: bar.sendRequested()
            }
        }
    }

    Component {
        id: areaField
        ScrollView {
            readonly property alias inputMethodComposing: area.inputMethodComposing
            readonly property alias length: area.length
            property alias cursorPosition: area.cursorPosition
            function focusText() { area.forceActiveFocus() }
            implicitHeight: Math.min(area.implicitHeight, 96)
            contentWidth: availableWidth
            ChatTextArea {
                id: area
                objectName: "replyComposerField"
                placeholderText: bar.hint
                text: bar.text
                onTextChanged: if (text !== bar.text) bar.textEdited(text)
                Keys.onPressed: event => bar.handleKey(event)
            }
        }
    }
    Component {
        id: lineField
        ChatTextField {
            objectName: "replyComposerField"
            function focusText() { forceActiveFocus() }
            placeholderText: bar.hint
            text: bar.text
            onTextEdited: bar.textEdited(text)
            Keys.onPressed: event => bar.handleKey(event)
        }
    }

    Popup {
        id: emojiPicker
        objectName: "replyEmojiPicker"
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
                        bar.emojiPicked(modelData)
                        bar.field.cursorPosition = bar.field.length
                    }
                }
            }
        }
    }

    // The attachment menu: a picture or any file.
    Popup {
        id: attachMenu
        objectName: "replyAttachMenu"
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
                model: [{name: "replyAttachImage", icon: "image", title: "Hình ảnh", subtitle: ""},
                        {name: "replyAttachFile", icon: "insert_drive_file", title: "Tệp", subtitle: "Tài liệu, video, âm thanh"}]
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
                            bar.imagePickRequested()
                        else
                            bar.filePickRequested()
                    }
                }
            }
        }
    }
}
