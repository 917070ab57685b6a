import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Social

// Every comment of one post on a page of its own: the top-level comments in
// the chosen order with their replies under them, a reply banner and a
// plain-text composer. Everything shown comes from the feed's state holder.
Rectangle {
    id: screen
    objectName: "postCommentsScreen"

    required property string postId
    readonly property PostCommentsScreenController controller: controller
    readonly property var texts: labels.texts

    color: Theme.background
    Component.onCompleted: controller.activate()

    PostPagesLabels {
        id: labels
        languageCode: L10n.languageCode
    }
    PostCommentsScreenController {
        id: controller
        view: screen
        postId: screen.postId
        languageCode: L10n.languageCode
        onTextReset: text => {
            field.text = text
            field.cursorPosition = field.length
        }
        onFocusRequested: field.forceActiveFocus()
    }
    PostCommentsPageModel {
        id: comments
        objectName: "commentsPageModel"
        postId: screen.postId
        bodyColor: Theme.textPrimary
        mentionColor: Theme.primary
    }

    ColumnLayout {
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(parent.width, 680)
        height: parent.height
        spacing: 0

        RowLayout {
            objectName: "commentsPageBar"
            Layout.fillWidth: true
            Layout.preferredHeight: 56
            Layout.rightMargin: 16
            spacing: 6
            ToolButton {
                objectName: "commentsPageClose"
                Accessible.name: screen.texts.close
                contentItem: VeskaIcon { name: "close"; color: Theme.textPrimary }
                onClicked: AppRouter.pop()
            }
            Row {
                objectName: "commentsPageLikes"
                visible: comments.likesCount > 0
                spacing: 2
                VeskaIcon { name: "thumb_up"; color: Theme.primary; width: 18; height: 18 }
                VeskaIcon { name: "favorite"; color: "#EF4444"; width: 18; height: 18 }
                Text {
                    objectName: "commentsPageLikesCount"
                    leftPadding: 4
                    text: comments.likesCount
                    textFormat: Text.PlainText
                    color: Theme.textPrimary
                    font.family: Theme.fontFamily
                    font.pixelSize: 14
                }
            }
            Item { Layout.fillWidth: true }
            Text {
                objectName: "commentsPageCount"
                text: comments.commentCount + " " + screen.texts.commentsSuffix
                textFormat: Text.PlainText
                color: Theme.textSecondary
                font.family: Theme.fontFamily
                font.pixelSize: 14
            }
        }

        ToolButton {
            id: sortButton
            objectName: "commentsSortButton"
            Layout.leftMargin: 12
            hoverEnabled: true
            HoverTip {
                shown: sortButton.hovered
                text: screen.texts.sortTooltip
            }
            contentItem: Row {
                spacing: 2
                Text {
                    objectName: "commentsSortLabel"
                    anchors.verticalCenter: parent.verticalCenter
                    text: comments.sortMode === "Mới nhất" ? screen.texts.sortNewest : screen.texts.sortRelevant
                    textFormat: Text.PlainText
                    color: Theme.textPrimary
                    font.family: Theme.fontFamily
                    font.pixelSize: 14
                    font.weight: Font.DemiBold
                }
                VeskaIcon { name: "arrow_drop_down"; color: Theme.textPrimary; width: 20; height: 20 }
            }
            onClicked: sortMenu.open()
            Menu {
                id: sortMenu
                objectName: "commentsSortMenu"
                y: sortButton.height
                PostCommentsSortItem {
                    mode: "Phù hợp nhất"
                    label: screen.texts.sortRelevant
                    current: comments.sortMode
                    onChosen: mode => comments.sortMode = mode
                }
                PostCommentsSortItem {
                    mode: "Mới nhất"
                    label: screen.texts.sortNewest
                    current: comments.sortMode
                    onChosen: mode => comments.sortMode = mode
                }
            }
        }

        ListView {
            id: list
            objectName: "commentsPageList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            spacing: 12
            topMargin: 8
            bottomMargin: 16
            model: comments
            // Always draggable, so an empty or short list is pulled to refresh as well.
            flickableDirection: Flickable.VerticalFlick
            boundsBehavior: Flickable.DragOverBounds
            onMovementStarted: field.focus = false
            onDragEnded: {
                if (contentY < originY - topMargin - 64)
                    controller.refresh()
            }
            header: BusyIndicator {
                objectName: "commentsPageRefreshing"
                width: list.width
                height: controller.refreshing ? 40 : 0
                visible: controller.refreshing
                running: visible
            }
            delegate: Loader {
                id: row
                required property string kind
                required property string rootId
                required property var comment
                required property int replyCount
                width: list.width - 24
                x: 12
                sourceComponent: kind === "more" || kind === "less" ? toggle : commentBubble

                Component {
                    id: commentBubble
                    PostCommentBubble {
                        // Replies sit indented under their top-level comment.
                        x: row.kind === "reply" ? 46 : 0
                        width: row.width - x
                        comment: row.comment
                        texts: screen.texts
                        onReactRequested: controller.react(row.comment.id)
                        onReplyRequested: controller.startReply(row.comment.id)
                    }
                }
                Component {
                    id: toggle
                    Text {
                        objectName: "commentsRepliesToggle_" + row.rootId
                        x: 46
                        text: row.kind === "more"
                              ? screen.texts.showRepliesPrefix + row.replyCount + screen.texts.showRepliesSuffix
                              : screen.texts.hideReplies
                        textFormat: Text.PlainText
                        color: Theme.textSecondary
                        font.family: Theme.fontFamily
                        font.pixelSize: 13
                        font.weight: Font.DemiBold
                        TapHandler { onTapped: comments.toggleReplies(row.rootId) }
                    }
                }
            }

            Column {
                objectName: "commentsPageEmpty"
                visible: comments.isEmpty
                anchors.centerIn: parent
                width: parent.width - 48
                spacing: 12
                VeskaIcon {
                    anchors.horizontalCenter: parent.horizontalCenter
                    name: "forum"
                    color: Theme.textTertiary
                    width: 56
                    height: 56
                }
                Text {
                    objectName: "commentsPageEmptyText"
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: screen.texts.noComments
                    textFormat: Text.PlainText
                    color: Theme.textSecondary
                    font.family: Theme.fontFamily
                    font.pixelSize: 15
                }
            }
        }

        RowLayout {
            objectName: "commentsReplyBanner"
            visible: controller.replyToCommentId !== ""
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 8
            spacing: 6
            VeskaIcon { name: "reply"; color: Theme.textSecondary; width: 16; height: 16 }
            Text {
                objectName: "commentsReplyBannerText"
                Layout.fillWidth: true
                text: screen.texts.replyingTo + controller.replyToName
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                color: Theme.textSecondary
                font.family: Theme.fontFamily
                font.pixelSize: 13
            }
            ToolButton {
                objectName: "commentsReplyBannerClose"
                Accessible.name: screen.texts.cancelReply
                contentItem: VeskaIcon { name: "close"; color: Theme.textSecondary; width: 16; height: 16 }
                onClicked: controller.cancelReply()
            }
        }

        RowLayout {
            objectName: "commentsComposer"
            Layout.fillWidth: true
            Layout.margins: 12
            spacing: 8
            VeskaAvatar {
                Layout.alignment: Qt.AlignBottom
                size: 36
                avatarUrl: controller.ownAvatarUrl
                name: controller.ownName
            }
            ScrollView {
                Layout.fillWidth: true
                // From one to five lines.
                implicitHeight: Math.min(field.implicitHeight,
                                         5 * fieldMetrics.height + field.topPadding + field.bottomPadding)
                TextArea {
                    id: field
                    objectName: "commentsPageField"
                    PlainPlaceholder { field: field }
                    placeholderText: controller.replyToCommentId !== "" ? screen.texts.replyHint : screen.texts.commentHint
                    wrapMode: TextEdit.Wrap
                    textFormat: TextEdit.PlainText
                    color: Theme.textPrimary
                    placeholderTextColor: Theme.textTertiary
                    font.family: Theme.fontFamily
                    font.pixelSize: 14
                    background: Rectangle {
                        radius: 18
                        color: Theme.surface
                        border.color: field.activeFocus ? Theme.primary : Theme.border
                    }
                    onTextChanged: controller.text = text
                    // Enter sends, Shift+Enter breaks the line; a held key sends nothing.
                    Keys.onPressed: event => {
                        if ((event.key !== Qt.Key_Return && event.key !== Qt.Key_Enter) || event.isAutoRepeat)
                            return
                        if (event.modifiers & Qt.ShiftModifier)
                            return
                        event.accepted = true
                        controller.submit()
                    }
                }
            }
            FontMetrics { id: fieldMetrics; font: field.font }
            RoundButton {
                id: sendButton
                objectName: "commentsPageSend"
                Layout.alignment: Qt.AlignBottom
                enabled: controller.canSend
                focusPolicy: Qt.NoFocus
                Accessible.name: screen.texts.send
                contentItem: Item {
                    implicitWidth: 20
                    implicitHeight: 20
                    BusyIndicator {
                        objectName: "commentsPageSending"
                        anchors.fill: parent
                        visible: controller.sending
                        running: visible
                    }
                    VeskaIcon {
                        anchors.fill: parent
                        visible: !controller.sending
                        name: "send"
                        color: "white"
                    }
                }
                background: Rectangle {
                    implicitWidth: 40
                    implicitHeight: 40
                    radius: 20
                    color: sendButton.enabled ? Theme.primary : Theme.textTertiary
                    Behavior on color { ColorAnimation { duration: 150 } }
                }
                onClicked: controller.submit()
            }
        }
    }
}
