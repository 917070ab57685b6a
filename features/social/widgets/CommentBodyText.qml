import QtQuick
import Tessaly.App
import Tessaly.Widgets

// A comment's text; a long one is cut to its first lines, faded, behind
// "Xem thêm", as message bodies are.
Column {
    id: root

    required property var content
    // The lines a long text is cut to, 0 for a text shown whole.
    property int collapsedLines: 0
    // Which comment is open, so a reused row starts closed for another one.
    property string commentId
    property string expandedId
    // The toggle's two labels in the interface language.
    required property var texts
    readonly property bool expanded: expandedId !== "" && expandedId === commentId
    readonly property alias textImplicitWidth: body.implicitWidth

    signal userActivated(string userId)

    spacing: 4

    RichTextView {
        id: body
        objectName: "commentBodyText"
        width: root.width
        content: root.content
        maximumLineCount: root.expanded ? 0 : root.collapsedLines
        fadeOut: root.collapsedLines > 0 && !root.expanded
        onUserActivated: userId => root.userActivated(userId)
    }
    TextCollapseToggle {
        objectName: "commentTextToggle"
        visible: root.collapsedLines > 0
        expanded: root.expanded
        moreText: root.texts.seeMore
        lessText: root.texts.seeLess
        onClicked: root.expandedId = root.expanded ? "" : root.commentId
    }
}
