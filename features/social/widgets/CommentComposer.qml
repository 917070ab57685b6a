import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Social

// A comment composer over its controller: the reply banner, the attached
// picture, the quick emoji, the mention suggestions, the field and its
// actions. The surface that hosts it hands in its texts.
ColumnLayout {
    id: composer

    required property CommentComposerController controller
    required property var texts
    property string hint
    property string replyHint
    // Takes a pasted file or picture; true when it did, so the field pastes nothing.
    property var pasteHandler: null

    function focusField() { field.forceActiveFocus() }

    spacing: 6

    Connections {
        target: composer.controller
        function onEdited(text, cursor) {
            if (field.text !== text)
                field.text = text
            field.cursorPosition = Math.min(cursor, field.length)
        }
        function onFocusRequested() { field.forceActiveFocus() }
    }

    RowLayout {
        objectName: "replyBanner"
        visible: composer.controller.replyToCommentId !== ""
        Layout.fillWidth: true
        Layout.leftMargin: 16
        Layout.rightMargin: 8
        Layout.topMargin: 6
        spacing: 6
        VeskaIcon { name: "reply"; color: Theme.textSecondary; width: 16; height: 16 }
        Text {
            text: composer.texts.replyingTo
            textFormat: Text.PlainText
            color: Theme.textSecondary
            font.family: Theme.fontFamily
            font.pixelSize: 13
        }
        Text {
            objectName: "replyBannerName"
            Layout.fillWidth: true
            text: composer.controller.replyToName
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            color: Theme.accentText
            font.family: Theme.fontFamily
            font.pixelSize: 13
            font.weight: Font.Bold
        }
        ToolButton {
            objectName: "replyBannerClose"
            implicitWidth: 28
            implicitHeight: 28
            contentItem: VeskaIcon { name: "close"; color: Theme.textSecondary; width: 16; height: 16 }
            onClicked: composer.controller.clearReplyTarget()
            HoverTip { text: composer.texts.cancelReply; shown: parent.hovered; delay: 400 }
        }
    }

    RowLayout {
        objectName: "attachmentRow"
        visible: composer.controller.hasImage
        Layout.fillWidth: true
        Layout.leftMargin: 16
        Layout.rightMargin: 8
        spacing: 10
        Rectangle {
            implicitWidth: 50
            implicitHeight: 50
            radius: 8
            color: Theme.background
            clip: true
            Image {
                objectName: "attachmentThumbnail"
                anchors.fill: parent
                source: composer.controller.imagePreview
                fillMode: Image.PreserveAspectCrop
                sourceSize: Qt.size(100, 100)
                asynchronous: true
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 4
            Text {
                objectName: "attachmentText"
                text: composer.controller.uploadProgress >= 0 ? composer.texts.uploading : composer.texts.imageAttached
                textFormat: Text.PlainText
                color: Theme.textPrimary
                font.family: Theme.fontFamily
                font.pixelSize: 13
            }
            ProgressBar {
                objectName: "uploadProgress"
                visible: composer.controller.uploadProgress >= 0
                Layout.fillWidth: true
                indeterminate: composer.controller.uploadProgress <= 0
                value: composer.controller.uploadProgress
            }
        }
        ToolButton {
            objectName: "removeImage"
            enabled: !composer.controller.sending
            implicitWidth: 32
            implicitHeight: 32
            contentItem: VeskaIcon { name: "close"; color: Theme.textSecondary; width: 18; height: 18 }
            onClicked: composer.controller.removeImage()
            HoverTip { text: composer.texts.removeImage; shown: parent.hovered; delay: 400 }
        }
    }

    ListView {
        objectName: "quickEmojiBar"
        visible: composer.controller.showEmojiBar
        Layout.fillWidth: true
        Layout.leftMargin: 12
        Layout.rightMargin: 12
        implicitHeight: 44
        orientation: ListView.Horizontal
        spacing: 2
        clip: true
        model: composer.controller.quickEmojis
        delegate: ToolButton {
            required property string modelData
            required property int index
            objectName: "quickEmoji_" + index
            implicitWidth: 40
            implicitHeight: 40
            focusPolicy: Qt.NoFocus
            contentItem: Item {
                VeskaIcon {
                    visible: modelData.indexOf("❤") >= 0
                    anchors.centerIn: parent
                    name: "favorite"
                    color: "#EF4444"
                    width: 22
                    height: 22
                }
                Text {
                    visible: modelData.indexOf("❤") < 0
                    anchors.centerIn: parent
                    text: modelData
                    textFormat: Text.PlainText
                    font.family: Theme.emojiFontFamily
                    font.pixelSize: 21
                }
            }
            onClicked: composer.controller.insertEmoji(modelData, field.selectionStart, field.selectionEnd)
        }
    }

    ListView {
        objectName: "mentionSuggestions"
        visible: composer.controller.mentionOpen && count > 0
        Layout.fillWidth: true
        implicitHeight: Math.min(165, contentHeight)
        clip: true
        model: composer.controller.mentionSuggestions
        delegate: ItemDelegate {
            required property var modelData
            required property int index
            objectName: "mentionSuggestion_" + index
            width: ListView.view.width
            focusPolicy: Qt.NoFocus
            contentItem: RowLayout {
                spacing: 10
                VeskaAvatar { size: 28; avatarUrl: modelData.avatarUrl; name: modelData.name }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 0
                    Text {
                        Layout.fillWidth: true
                        text: modelData.name
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        color: Theme.textPrimary
                        font.family: Theme.fontFamily
                        font.pixelSize: 14
                        font.weight: Font.DemiBold
                    }
                    Text {
                        Layout.fillWidth: true
                        text: modelData.userId
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        color: Theme.textSecondary
                        font.family: Theme.fontFamily
                        font.pixelSize: 12
                    }
                }
            }
            onClicked: composer.controller.applyMention(index)
        }
    }

    RowLayout {
        Layout.fillWidth: true
        Layout.leftMargin: 12
        Layout.rightMargin: 12
        spacing: 8
        VeskaAvatar {
            Layout.alignment: Qt.AlignTop
            size: 36
            avatarUrl: composer.controller.ownAvatarUrl
            name: composer.controller.ownName
        }
        ScrollView {
            Layout.fillWidth: true
            implicitHeight: Math.min(field.implicitHeight, 5 * fieldMetrics.height + field.topPadding + field.bottomPadding)
            TextArea {
                id: field
                objectName: "commentField"
                PlainPlaceholder { field: field }
                placeholderText: composer.controller.replyToCommentId !== "" ? composer.replyHint : composer.hint
                wrapMode: TextEdit.Wrap
                textFormat: TextEdit.PlainText
                color: Theme.textPrimary
                placeholderTextColor: Theme.textTertiary
                font.family: Theme.fontFamily
                font.pixelSize: 14
                background: Rectangle {
                    radius: 18
                    color: Theme.background
                    border.color: field.activeFocus ? Theme.primary : Theme.border
                }
                onTextChanged: composer.controller.textEdited(text, cursorPosition)
                onCursorPositionChanged: composer.controller.textEdited(text, cursorPosition)
                Keys.onPressed: event => {
                    if (event.matches(StandardKey.Paste) && composer.pasteHandler && composer.pasteHandler())
                        event.accepted = true
                    else if (composer.controller.keyPressed(event.key, event.modifiers))
                        event.accepted = true
                }
            }
        }
        FontMetrics { id: fieldMetrics; font: field.font }
    }

    RowLayout {
        Layout.fillWidth: true
        Layout.leftMargin: 56
        Layout.rightMargin: 12
        Layout.bottomMargin: 10
        spacing: 6
        CommentComposerAction {
            objectName: "composerPhoto"
            iconName: "image"
            label: composer.texts.photo
            active: composer.controller.hasImage
            enabled: !composer.controller.sending
            onClicked: composer.controller.pickImage()
        }
        CommentComposerAction {
            objectName: "composerMention"
            iconName: "alternate_email"
            label: composer.texts.mention
            active: composer.controller.mentionOpen
            onClicked: composer.controller.appendMentionSign()
        }
        CommentComposerAction {
            objectName: "composerEmoji"
            iconName: composer.controller.showEmojiBar ? "keyboard_arrow_down" : "mood"
            label: composer.texts.emoji
            active: composer.controller.showEmojiBar
            onClicked: composer.controller.toggleEmojiBar()
        }
        Item { Layout.fillWidth: true }
        Button {
            id: sendButton
            objectName: "composerSend"
            enabled: composer.controller.canSend
            focusPolicy: Qt.NoFocus
            contentItem: RowLayout {
                spacing: 6
                BusyIndicator {
                    objectName: "composerSendBusy"
                    visible: composer.controller.sending
                    running: visible
                    implicitWidth: 16
                    implicitHeight: 16
                }
                VeskaIcon { visible: !composer.controller.sending; name: "send"; color: "white"; width: 16; height: 16 }
                Text {
                    text: composer.texts.send
                    textFormat: Text.PlainText
                    color: "white"
                    font.family: Theme.fontFamily
                    font.pixelSize: 13
                    font.weight: Font.DemiBold
                }
            }
            background: Rectangle {
                radius: 16
                color: sendButton.enabled ? Theme.primary : Theme.textTertiary
                Behavior on color { ColorAnimation { duration: 150 } }
            }
            onClicked: composer.controller.submit()
        }
    }
}
