import QtQuick
import Tessaly.App
import Tessaly.Widgets

// One notification: the sender's picture with the kind's badge, what they did,
// the quoted preview, the time and the group; tinted with a dot while unread.
Rectangle {
    id: tile
    property var row: ({})
    property bool compact: false
    signal opened(string id)
    signal senderOpened(string senderId)

    readonly property color kindColour: row.colour ? row.colour : Theme.primary
    readonly property real avatarSize: compact ? 44 : 48

    implicitHeight: Math.max(avatar.height, body.implicitHeight) + 24
    color: row.isRead ? "transparent"
                      : Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, Theme.isDark ? 0.13 : 0.06)
    Behavior on color { ColorAnimation { duration: 200 } }

    TapHandler { onTapped: tile.opened(tile.row.id) }

    VeskaAvatar {
        id: avatar
        x: 12
        y: 12
        size: tile.avatarSize
        avatarUrl: tile.row.avatarUrl || ""
        name: tile.row.name || ""
        TapHandler {
            onTapped: {
                if ((tile.row.senderId || "").length > 0)
                    tile.senderOpened(tile.row.senderId)
            }
        }
    }
    Rectangle {
        objectName: "notificationBadge"
        readonly property bool neutral: (tile.row.glyph || "").length > 0
        x: avatar.x + avatar.width - width + 3
        y: avatar.y + avatar.height - height + 3
        width: 22
        height: 22
        radius: 11
        color: neutral ? (Theme.isDark ? "#0F172A" : "white") : tile.kindColour
        border.width: 2
        border.color: Theme.isDark ? "#1E293B" : "white"
        VeskaIcon {
            visible: !parent.neutral
            anchors.centerIn: parent
            width: 12
            height: 12
            name: tile.row.icon || ""
            color: "white"
        }
        Text {
            objectName: "notificationBadgeGlyph"
            visible: parent.neutral
            anchors.centerIn: parent
            text: tile.row.glyph || ""
            textFormat: Text.PlainText
            font.pixelSize: 12
        }
    }

    Column {
        id: body
        anchors.left: avatar.right
        anchors.leftMargin: 12
        anchors.right: dot.left
        anchors.rightMargin: 8
        y: 12
        spacing: 6

        Text {
            objectName: "notificationText"
            width: parent.width
            text: (tile.row.name || "") + " " + (tile.row.action || "")
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: Theme.textPrimary
            font.family: Theme.fontFamily
            font.pixelSize: tile.compact ? 13.5 : 14
        }
        Rectangle {
            visible: (tile.row.preview || "").length > 0
            width: parent.width
            height: preview.implicitHeight + 12
            radius: 6
            color: Theme.isDark ? "#1E293B" : "#F1F5F9"
            Rectangle {
                width: 2.5
                height: parent.height
                color: Qt.rgba(tile.kindColour.r, tile.kindColour.g, tile.kindColour.b, 0.75)
            }
            Text {
                id: preview
                objectName: "notificationPreview"
                x: 10
                y: 6
                width: parent.width - 16
                text: "\"" + (tile.row.preview || "") + "\""
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                color: Theme.textSecondary
                font.family: Theme.fontFamily
                font.pixelSize: 13
            }
        }
        Row {
            spacing: 8
            Text {
                objectName: "notificationTime"
                anchors.verticalCenter: parent.verticalCenter
                text: tile.row.time || ""
                textFormat: Text.PlainText
                color: tile.row.isRead ? Theme.textSecondary : Theme.accentText
                font.family: Theme.fontFamily
                font.pixelSize: 12
                font.weight: tile.row.isRead ? Font.Normal : Font.Bold
            }
            Rectangle {
                visible: (tile.row.groupName || "").length > 0
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(groupRow.implicitWidth + 12, 165)
                height: 20
                radius: 10
                color: Theme.isDark ? "#1E293B" : "#E2E8F0"
                Row {
                    id: groupRow
                    x: 6
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 4
                    VeskaIcon { width: 12; height: 12; name: "group"; color: Theme.textSecondary }
                    Text {
                        objectName: "notificationGroup"
                        width: Math.min(implicitWidth, 165 - 12 - 16)
                        text: tile.row.groupName || ""
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        color: Theme.textSecondary
                        font.family: Theme.fontFamily
                        font.pixelSize: 11
                    }
                }
            }
        }
    }

    Rectangle {
        id: dot
        objectName: "notificationUnreadDot"
        visible: !tile.row.isRead
        anchors.right: parent.right
        anchors.rightMargin: 14
        anchors.verticalCenter: parent.verticalCenter
        width: 9
        height: 9
        radius: 4.5
        color: Theme.primary
    }
}
