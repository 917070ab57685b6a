import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Chat

// The bottom band of the room screen: whether the user may write here, the
// rows above the field, and the wide (from 700 px) or narrow composer. The
// screen gives its room, reply and edit targets and, when it binds a draft,
// the draft-bound text (composerTextSource) and the draft session (draftSession).
Item {
    id: root
    objectName: "chatComposerFooter"

    required property Item screen
    readonly property alias controller: composerCtl
    readonly property alias typingSender: typingSender
    readonly property bool wide: Window.width >= 700
    readonly property Item field: composerLoader.item ? composerLoader.item.field : null
    // Returns whether it took a paste (an image or files); the field pastes the rest.
    property var pasteFilter: null

    // The tools that live beside the composer; the screen opens them.
    signal attachRequested()
    signal imagesRequested()
    signal fileRequested()
    signal contactCardRequested()
    signal screenCaptureRequested()
    signal smartRepliesRequested()
    signal aiToolsRequested()
    signal voiceRequested()

    function focusComposer() {
        if (field)
            field.focusField()
    }

    function runTool(key) {
        switch (key) {
        case "emoji": emojiSheet.get().open(); break
        case "format": formattingSheet.get().open(); break
        case "quickMessages": quickMessagesSheet.get().open(); break
        case "images": imagesRequested(); break
        case "file": fileRequested(); break
        case "contact": contactCardRequested(); break
        case "capture": screenCaptureRequested(); break
        case "smartReplies": smartRepliesRequested(); break
        case "ai": aiToolsRequested(); break
        case "voice": voiceRequested(); break
        case "more": attachRequested(); break
        }
    }

    implicitHeight: content.implicitHeight

    ChatComposerController {
        id: composerCtl
        roomId: root.screen.roomId
        replyEventId: root.screen.replyingTo ? root.screen.replyingTo.eventId : ""
        editEventId: root.screen.editingMessage ? root.screen.editingMessage.eventId : ""
        textSource: root.screen.composerTextSource ?? null
        draftSession: root.screen.draftSession ?? null
        view: root
        languageCode: L10n.languageCode
        onReplyCleared: root.screen.setReplyingTo(null)
        onEditCleared: root.screen.setEditing(null)
        onScrollToBottomRequested: root.screen.scrollToBottom()
        onTypingStopRequested: typingSender.stop()
        onValueChanged: typingSender.textChanged(text, editEventId !== "")
    }

    ChatTypingSender {
        id: typingSender
        roomId: root.screen.roomId
    }

    ColumnLayout {
        id: content
        width: parent.width
        spacing: 0

        Label {
            objectName: "chatFooterPeerUnavailable"
            visible: composerCtl.peerUnavailable
            Layout.fillWidth: true
            Layout.margins: 16
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            color: Theme.textSecondary
            text: "⏸ Tài khoản không hoạt động, không thể gửi tin nhắn."
        }
        Label {
            objectName: "chatFooterInvite"
            visible: !composerCtl.peerUnavailable && composerCtl.isInvite
            Layout.fillWidth: true
            Layout.margins: 16
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            color: Theme.textSecondary
            text: "ℹ Vui lòng chọn \"Đồng ý\" hoặc \"Từ chối\" ở trên để bắt đầu trò chuyện."
        }

        ColumnLayout {
            id: writing
            objectName: "chatFooterComposerColumn"
            visible: !composerCtl.peerUnavailable && !composerCtl.isInvite
            Layout.fillWidth: true
            spacing: 0

            ChatMentionPanel {
                Layout.fillWidth: true
                Layout.leftMargin: 8
                Layout.rightMargin: 8
                controller: composerCtl
            }
            ChatComposerTargetBar {
                objectName: "chatEditBar"
                visible: !!root.screen.editingMessage
                Layout.fillWidth: true
                glyph: "✎"
                title: "Đang chỉnh sửa tin nhắn"
                quote: root.screen.editingMessage ? (root.screen.editingMessage.body ?? "") : ""
                onCloseClicked: {
                    composerCtl.clearEdit()
                    root.screen.setEditing(null)
                }
            }
            ChatComposerTargetBar {
                objectName: "chatReplyBar"
                visible: !!root.screen.replyingTo
                Layout.fillWidth: true
                glyph: "↩"
                title: "Trả lời " + (root.screen.replyingTo ? (root.screen.replyingTo.senderName ?? "") : "")
                quote: root.screen.replyingTo ? (root.screen.replyingTo.body ?? "") : ""
                mediaRoomId: root.screen.roomId ?? ""
                mediaEventId: root.screen.replyingTo && root.screen.replyingTo.isMedia ? root.screen.replyingTo.eventId : ""
                mediaIsVideo: !!root.screen.replyingTo && root.screen.replyingTo.isVideo === true
                onCloseClicked: {
                    composerCtl.clearReply()
                    root.screen.setReplyingTo(null)
                }
            }
            Loader {
                id: composerLoader
                Layout.fillWidth: true
                Layout.topMargin: 4
                sourceComponent: root.wide ? desktopComposer : mobileComposer
            }
        }
    }

    Component {
        id: desktopComposer
        ChatDesktopComposer { controller: composerCtl; footer: root }
    }
    Component {
        id: mobileComposer
        ChatMobileComposer { controller: composerCtl; footer: root }
    }

    OnDemand { id: emojiSheet; sourceComponent: ChatEmojiSheet { controller: composerCtl } }
    OnDemand { id: formattingSheet; sourceComponent: ChatFormattingSheet { controller: composerCtl } }
    OnDemand { id: quickMessagesSheet; sourceComponent: ChatQuickMessagesSheet { controller: composerCtl } }
}
