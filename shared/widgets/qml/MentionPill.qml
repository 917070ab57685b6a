import QtQuick
import Tessaly.App
import Tessaly.Widgets

// A mention inside message text: the user's avatar or an icon, then the
// name, in a rounded box. Only a pill naming one user opens anything.
Item {
    id: root
    objectName: "mentionPill"

    // label, userId, avatarUrl, leading, background, border, foreground, tappable
    required property var mention
    readonly property string label: mention.label
    readonly property bool tappable: mention.tappable

    signal activated(string userId)

    implicitWidth: box.implicitWidth + 4
    implicitHeight: box.implicitHeight + 2

    Rectangle {
        id: box
        x: 2
        y: 1
        implicitWidth: content.implicitWidth + 14
        implicitHeight: content.implicitHeight + 4
        width: implicitWidth
        height: implicitHeight
        radius: 12
        color: root.mention.background
        border.width: 1
        border.color: root.mention.border

        Row {
            id: content
            x: 7
            y: 2
            spacing: root.mention.leading === "avatar" ? 4 : 3

            VeskaAvatar {
                visible: root.mention.leading === "avatar"
                anchors.verticalCenter: parent.verticalCenter
                size: 14
                avatarUrl: root.mention.avatarUrl
                name: root.label
            }
            VeskaIcon {
                objectName: "mentionPillIcon"
                visible: root.mention.leading !== "avatar"
                anchors.verticalCenter: parent.verticalCenter
                width: root.mention.leading === "megaphone" ? 12 : 11
                height: width
                name: root.mention.leading === "megaphone" ? "campaign" : "alternate_email"
                color: root.mention.foreground
            }
            Text {
                objectName: "mentionPillLabel"
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, 190)
                text: root.label
                textFormat: Text.PlainText
                color: root.mention.foreground
                font.family: Theme.fontFamily
                // 12.5 px at 96 dpi
                font.pointSize: 12.5 * 0.75
                font.weight: Font.Bold
                lineHeight: 1.2
                maximumLineCount: 1
                elide: Text.ElideRight
            }
        }
    }

    HoverHandler {
        cursorShape: root.tappable ? Qt.PointingHandCursor : Qt.ArrowCursor
    }
    TapHandler {
        enabled: root.tappable
        onTapped: root.activated(root.mention.userId)
    }
}
