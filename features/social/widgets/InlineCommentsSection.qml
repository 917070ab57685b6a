import QtQuick
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Social

// The newest comment of a post under its card in a list, with the number of
// all of them; a tap anywhere asks for the whole list. Nothing is drawn while
// the post has no comment loaded.
Item {
    id: section

    property string postId: ""

    signal openAll()

    objectName: "inlineComments"
    implicitHeight: preview.hasComments && content.item ? content.item.implicitHeight : 0
    visible: preview.hasComments

    InlineCommentsController {
        id: preview
        postId: section.postId
        languageCode: L10n.languageCode
    }

    // Made only while there is a comment to show.
    Loader {
        id: content
        active: preview.hasComments
        width: section.width
        sourceComponent: Column {
            spacing: 8
            bottomPadding: 10

            Rectangle {
                x: 14
                width: parent.width - 28
                height: 1
                color: Theme.border
            }
            Text {
                objectName: "inlineCommentsCount"
                x: 14
                visible: preview.countText !== ""
                text: preview.countText
                textFormat: Text.PlainText
                color: Theme.textSecondary
                font.family: Theme.fontFamily
                font.pixelSize: 13
                font.weight: Font.DemiBold
            }
            Row {
                x: 14
                width: parent.width - 28
                spacing: 8
                VeskaAvatar {
                    size: 26
                    avatarUrl: preview.avatarUrl
                    name: preview.name
                }
                Rectangle {
                    width: parent.width - 34
                    height: bubble.implicitHeight + 12
                    radius: 14
                    color: Theme.isDark ? "#334155" : "#F1F5F9"
                    Column {
                        id: bubble
                        x: 10
                        y: 6
                        width: parent.width - 20
                        spacing: 2
                        Row {
                            spacing: 6
                            Text {
                                objectName: "inlineCommentAuthor"
                                width: Math.min(implicitWidth, bubble.width - time.implicitWidth - 6)
                                text: preview.name
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                maximumLineCount: 1
                                color: Theme.textPrimary
                                font.family: Theme.fontFamily
                                font.pixelSize: 13
                                font.weight: Font.Bold
                            }
                            Text {
                                id: time
                                objectName: "inlineCommentTime"
                                text: preview.timeText
                                textFormat: Text.PlainText
                                color: Theme.textSecondary
                                font.family: Theme.fontFamily
                                font.pixelSize: 11
                            }
                        }
                        Text {
                            objectName: "inlineCommentText"
                            visible: preview.preview !== ""
                            width: bubble.width
                            text: preview.preview
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            maximumLineCount: 2
                            elide: Text.ElideRight
                            lineHeight: 1.35
                            color: Theme.textPrimary
                            font.family: Theme.fontFamily
                            font.pixelSize: 13
                        }
                    }
                }
            }
        }
    }

    TapHandler {
        onTapped: section.openAll()
    }
}
