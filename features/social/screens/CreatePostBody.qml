import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Social

// The composer's scrolling body, top to bottom: the restored-draft banner,
// the author row with visibility and target, the feeling, location and tag
// chips, the text field with its mention suggestions, the poll and event
// cards, then the media and documents.
ColumnLayout {
    id: body

    required property CreatePostController controller
    required property var texts
    // The drop zone's paste: true when it took a file or picture.
    property var pasteHandler: null

    signal targetRequested()
    signal pollEditRequested()
    signal eventEditRequested()

    function focusField() { field.forceActiveFocus() }

    spacing: 12

    Connections {
        target: body.controller
        function onEdited(text, cursor) {
            if (field.text !== text)
                field.text = text
            field.cursorPosition = cursor
        }
    }

    Rectangle {
        objectName: "draftBanner"
        visible: body.controller.showDraftBanner
        Layout.fillWidth: true
        implicitHeight: 40
        radius: 10
        color: Qt.alpha(Theme.primary, 0.08)
        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 12
            anchors.rightMargin: 4
            VeskaIcon { name: "notes"; color: Theme.primary; Layout.preferredWidth: 18; Layout.preferredHeight: 18 }
            Text {
                Layout.fillWidth: true
                text: body.texts.draftRestored
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: Theme.textPrimary
                font.family: Theme.fontFamily
                font.pixelSize: 13
            }
            ToolButton {
                objectName: "draftDiscard"
                contentItem: Text {
                    text: body.texts.draftDiscard
                    textFormat: Text.PlainText
                    color: "#EF4444"
                    font.family: Theme.fontFamily
                    font.pixelSize: 13
                    font.bold: true
                }
                onClicked: body.controller.discardDraft()
            }
        }
    }

    RowLayout {
        objectName: "authorRow"
        Layout.fillWidth: true
        spacing: 10
        VeskaAvatar {
            objectName: "authorAvatar"
            size: 46
            avatarUrl: body.controller.authorAvatarUrl
            name: body.controller.authorName
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 4
            Text {
                objectName: "authorName"
                Layout.fillWidth: true
                text: body.controller.authorName
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: Theme.textPrimary
                font.family: Theme.fontFamily
                font.pixelSize: 15
                font.bold: true
            }
            Flow {
                Layout.fillWidth: true
                spacing: 6
                PostVisibilityControl {
                    visible: !body.controller.hasTarget
                    controller: body.controller
                    texts: body.texts
                }
                CreatePostChip {
                    objectName: "targetChip"
                    iconName: body.controller.targetIsPage ? "flag" : "groups"
                    text: body.controller.targetChipText
                    highlighted: body.controller.hasTarget
                    trailingIcon: "arrow_drop_down"
                    maxTextWidth: 180
                    onTapped: body.targetRequested()
                }
            }
        }
    }

    Flow {
        objectName: "chipsRow"
        visible: body.controller.feeling !== "" || body.controller.location !== ""
                 || body.controller.taggedUserIds.length > 0
        Layout.fillWidth: true
        spacing: 6
        CreatePostChip {
            objectName: "feelingChip"
            visible: body.controller.feeling !== ""
            iconName: "mood"
            text: body.controller.feeling
            removable: true
            onRemoved: body.controller.setFeeling("")
        }
        CreatePostChip {
            objectName: "locationChip"
            visible: body.controller.location !== ""
            iconName: "location_on"
            text: body.texts.chipAt + body.controller.location
            removable: true
            onRemoved: body.controller.setLocation("")
        }
        Repeater {
            model: body.controller.tagChips
            CreatePostChip {
                required property var modelData
                required property int index
                objectName: "tagChip" + index
                iconName: "person"
                text: body.texts.chipWith + modelData.name
                bold: true
                removable: true
                onRemoved: body.controller.removeTag(modelData.userId)
            }
        }
    }

    TextArea {
        id: field
        objectName: "postField"
        Layout.fillWidth: true
        Layout.minimumHeight: 4 * fieldMetrics.height + topPadding + bottomPadding
        wrapMode: TextEdit.Wrap
        textFormat: TextEdit.PlainText
        placeholderText: body.controller.hint
        placeholderTextColor: Theme.textTertiary
        color: Theme.textPrimary
        font.family: Theme.fontFamily
        font.pixelSize: 16
        background: null
        PlainPlaceholder { field: field }
        // The style cuts its hint to one line; this one is read whole.
        Component.onCompleted: {
            for (let i = 0; i < children.length; ++i) {
                if (children[i].text === placeholderText && children[i].wrapMode !== undefined) {
                    children[i].elide = Text.ElideNone
                    children[i].wrapMode = Text.Wrap
                }
            }
        }
        onTextChanged: body.controller.textEdited(text, cursorPosition)
        onCursorPositionChanged: body.controller.textEdited(text, cursorPosition)
        Keys.onPressed: event => {
            if (event.matches(StandardKey.Paste) && body.pasteHandler && body.pasteHandler())
                event.accepted = true
            else if (body.controller.keyPressed(event.key, event.modifiers))
                event.accepted = true
        }
    }
    FontMetrics { id: fieldMetrics; font: field.font }

    ColumnLayout {
        objectName: "mentionPanel"
        visible: body.controller.mentionOpen
        Layout.fillWidth: true
        spacing: 6
        Text {
            objectName: "mentionTitle"
            text: body.controller.mentionTitle
            textFormat: Text.PlainText
            color: Theme.textSecondary
            font.family: Theme.fontFamily
            font.pixelSize: 12
            font.bold: true
        }
        ListView {
            Layout.fillWidth: true
            implicitHeight: 44
            orientation: ListView.Horizontal
            spacing: 8
            clip: true
            model: body.controller.mentionSuggestions
            delegate: CreatePostChip {
                required property var modelData
                required property int index
                objectName: "mentionSuggestion" + index
                anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                avatarUrl: modelData.avatarUrl
                avatarName: modelData.name
                text: modelData.name
                onTapped: body.controller.applyMention(index)
            }
        }
    }

    PostAttachedCard {
        objectName: "pollCard"
        visible: body.controller.pollQuestion !== ""
        Layout.fillWidth: true
        iconName: "poll"
        tint: "#2563EB"
        heading: body.controller.pollQuestion
        options: body.controller.pollOptions
        editTip: body.texts.pollEdit
        removeTip: body.texts.pollRemove
        onEditRequested: body.pollEditRequested()
        onRemoveRequested: body.controller.removePoll()
    }
    PostAttachedCard {
        objectName: "eventCard"
        visible: body.controller.eventTitle !== ""
        Layout.fillWidth: true
        iconName: "event"
        tint: "#D97706"
        heading: body.controller.eventTitle
        line: body.controller.eventLine
        editTip: body.texts.eventEdit
        removeTip: body.texts.eventRemove
        onEditRequested: body.eventEditRequested()
        onRemoveRequested: body.controller.removeEvent()
    }
    CreatePostMediaGrid {
        visible: body.controller.media.length > 0
        Layout.fillWidth: true
        controller: body.controller
        texts: body.texts
    }
    PostDocumentRows {
        visible: body.controller.fileCount > 0
        Layout.fillWidth: true
        controller: body.controller
        texts: body.texts
    }
}
