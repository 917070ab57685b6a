import QtQuick
import QtQuick.Controls
import Tessaly.App
import Tessaly.Widgets

// A message body as one block of rich text: HTML, Markdown or plain text
// with its links and mentions. Bodies over 900 characters or 14 lines
// collapse to 12 lines behind "Xem thêm" unless a search hit is shown.
Item {
    id: root

    required property string text
    property string roomId
    property bool isOwnMessage: false
    property string highlightQuery
    property bool selectable: false
    // A caller's text style; unset, the default body style applies.
    property alias textFont: state.textFont
    property alias textColor: state.textColor

    // The pointer's global position of a right-button press.
    signal secondaryClicked(point globalPosition)
    signal userProfileRequested(string userId, string roomId)
    // A Matrix permalink to a room or event; the app opens it itself.
    signal permalinkActivated(string url)

    implicitWidth: text.length > 0 ? Math.max(body.implicitWidth, toggle.visible ? toggle.implicitWidth : 0) : 0
    implicitHeight: text.length > 0 ? column.implicitHeight : 0

    VeskaMentionTextState {
        id: state
        text: root.text
        roomId: root.roomId
        ownMessage: root.isOwnMessage
        dark: Theme.isDark
        primaryColor: Theme.primary
        highlightQuery: root.highlightQuery
    }

    Column {
        id: column
        visible: root.text.length > 0
        width: root.width
        spacing: 4

        RichTextView {
            id: body
            objectName: "mentionTextBody"
            width: column.width
            content: state.content
            maximumLineCount: state.maximumLineCount
            fadeOut: state.collapsed
            selectable: root.selectable
            onUserActivated: userId => root.userProfileRequested(userId, root.roomId)
            onPermalinkActivated: url => root.permalinkActivated(url)
            onSecondaryPressed: position => root.secondaryClicked(position)

            Repeater {
                model: body.embeds
                delegate: RichTextEmbedSlot {
                    required property int index
                    required property string kind
                    required property point position
                    required property bool shown
                    required property real fade
                    required property var pill
                    required property var table
                    view: body
                    embedIndex: index
                    x: position.x
                    y: position.y
                    visible: shown
                    opacity: fade

                    Loader {
                        sourceComponent: parent.kind === "pill" ? pillView : tableView
                        readonly property var pill: parent.pill
                        readonly property var table: parent.table
                    }
                }
            }
        }

        TextCollapseToggle {
            id: toggle
            objectName: "mentionTextToggle"
            visible: state.shouldCollapse
            expanded: state.expanded
            linkColor: state.linkColor
            onClicked: state.toggleExpanded()
        }
    }

    Component {
        id: pillView
        MentionPill {
            mention: parent.pill
            onActivated: userId => root.userProfileRequested(userId, root.roomId)
        }
    }

    Component {
        id: tableView
        RichTable {
            table: parent.table
            maximumWidth: body.width
            onUserActivated: userId => root.userProfileRequested(userId, root.roomId)
            onPermalinkActivated: url => root.permalinkActivated(url)
        }
    }
}
