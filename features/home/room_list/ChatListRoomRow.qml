import QtQuick
import Tessaly.App
import Tessaly.Widgets

// One room of the narrow conversation list: avatar with its count and lock,
// title line with its marks and time, preview line with its badges.
Rectangle {
    id: row

    // The model row: its roles by name.
    required property var entry
    readonly property string roomId: entry.roomId
    readonly property string title: entry.title
    readonly property string avatarUrl: entry.avatarUrl
    readonly property bool isEncrypted: entry.isEncrypted
    readonly property bool isDirect: entry.isDirect
    readonly property bool isInvite: entry.isInvite
    readonly property bool isFavourite: entry.isFavourite
    readonly property bool isMuted: entry.isMuted
    readonly property bool isUnread: entry.isUnread
    readonly property int unreadCount: entry.unreadCount
    readonly property string countText: entry.countText
    readonly property int highlightCount: entry.highlightCount
    readonly property string mentionText: entry.mentionText
    readonly property bool showDot: entry.showDot
    readonly property string previewText: entry.previewText
    readonly property string senderPrefix: entry.senderPrefix
    readonly property string timeText: entry.timeText
    readonly property int peerAvailability: entry.peerAvailability
    readonly property bool peerUnavailable: entry.peerUnavailable
    readonly property string roleChip: entry.roleChip
    property var texts: ({})

    signal clicked(string roomId)
    signal optionsRequested(string roomId, real x, real y)

    objectName: "room:" + roomId
    implicitHeight: 72
    color: isFavourite ? (Theme.isDark ? Qt.rgba(0x1E / 255, 0x29 / 255, 0x3B / 255, 0.6) : "#F1F5F9")
         : isInvite ? (Theme.isDark ? Qt.rgba(0xF5 / 255, 0x9E / 255, 0x0B / 255, 0.12) : "#FFFBEB")
         : "transparent"
    Behavior on color { ColorAnimation { duration: 200 } }

    Item {
        id: avatarColumn
        x: 16
        width: 52
        height: 52
        anchors.verticalCenter: parent.verticalCenter

        VeskaAvatar {
            size: 52
            avatarUrl: row.avatarUrl
            name: row.title
            availability: row.isDirect ? row.peerAvailability : Availability.Active
        }
        Rectangle {
            objectName: "avatarCountBadge"
            visible: row.unreadCount > 0
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.rightMargin: -4
            anchors.topMargin: -4
            width: Math.max(18, badgeText.implicitWidth + 8)
            height: 18
            radius: 9
            color: "#EF4444"
            border.width: 2
            border.color: Theme.background
            Text {
                id: badgeText
                objectName: "avatarCountText"
                anchors.centerIn: parent
                text: row.countText
                textFormat: Text.PlainText
                color: "white"
                font.bold: true
                font.pixelSize: 10
            }
        }
        Rectangle {
            visible: row.isEncrypted
            anchors.left: parent.left
            anchors.bottom: parent.bottom
            width: 16
            height: 16
            radius: 8
            color: Theme.background
            VeskaIcon {
                anchors.centerIn: parent
                width: 11
                height: 11
                name: "lock"
                color: "#22C55E"
            }
        }
    }

    Column {
        anchors.left: avatarColumn.right
        anchors.leftMargin: 12
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        spacing: 4

        Item {
            width: parent.width
            height: titleLine.implicitHeight
            Row {
                id: titleLine
                width: parent.width - rightOfTitle.width - 8
                spacing: 4
                VeskaIcon {
                    visible: row.isFavourite
                    anchors.verticalCenter: parent.verticalCenter
                    width: 14
                    height: 14
                    name: "push_pin"
                    color: Theme.primary
                }
                VeskaIcon {
                    visible: !row.isDirect
                    anchors.verticalCenter: parent.verticalCenter
                    width: 14
                    height: 14
                    name: "group"
                    color: Theme.textSecondary
                }
                Text {
                    objectName: "rowTitle"
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.min(implicitWidth, titleLine.width - chips.width - 40)
                    text: row.title
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font.pixelSize: 15
                    font.weight: row.isUnread || row.isInvite || row.isFavourite ? Font.DemiBold : Font.Medium
                    color: row.peerUnavailable ? Theme.textSecondary : Theme.textPrimary
                }
                Row {
                    id: chips
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 4
                    PeerAvailabilityBadge {
                        visible: row.peerUnavailable
                        status: row.peerAvailability
                    }
                    RoomListPill {
                        visible: row.isInvite
                        text: "Lời mời"
                        color: "#F59E0B"
                    }
                    RoomListPill {
                        objectName: "roleChip"
                        visible: row.roleChip !== ""
                        text: row.roleChip === "admin" ? "👑 Admin" : "🛡️ Mod"
                        color: row.roleChip === "admin" ? Qt.rgba(0xF5 / 255, 0x9E / 255, 0x0B / 255, 0.15)
                                                        : Qt.rgba(0x3B / 255, 0x82 / 255, 0xF6 / 255, 0.15)
                        textColor: row.roleChip === "admin" ? "#D97706" : "#2563EB"
                    }
                }
            }
            Row {
                id: rightOfTitle
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                spacing: 4
                Text {
                    objectName: "rowTime"
                    text: row.timeText
                    textFormat: Text.PlainText
                    font.pixelSize: 12
                    font.bold: row.isUnread
                    color: row.isUnread ? Theme.primary : Theme.textSecondary
                }
                VeskaIcon {
                    objectName: "mutedIcon"
                    visible: row.isMuted
                    width: 14
                    height: 14
                    name: "notifications_off"
                    color: Theme.textTertiary
                }
            }
        }

        Item {
            width: parent.width
            height: preview.implicitHeight
            Text {
                id: preview
                objectName: "rowPreview"
                width: parent.width - previewBadges.width - 8
                textFormat: Text.PlainText
                text: (row.senderPrefix !== "" ? row.senderPrefix + ": " : "") + row.previewText
                elide: Text.ElideRight
                maximumLineCount: 1
                font.pixelSize: 14
                font.weight: row.isUnread || row.isInvite ? Font.DemiBold : Font.Normal
                color: row.isUnread || row.isInvite ? Theme.textPrimary : Theme.textSecondary
            }
            Row {
                id: previewBadges
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                RoomListPill {
                    objectName: "invitePill"
                    visible: row.isInvite
                    text: "✉ " + (row.texts.inviteChip || "")
                    color: "#F59E0B"
                }
                RoomListPill {
                    objectName: "mentionPill"
                    visible: !row.isInvite && row.highlightCount > 0
                    text: row.mentionText
                    color: "#EF4444"
                }
                Rectangle {
                    objectName: "unreadDot"
                    visible: !row.isInvite && row.showDot
                    anchors.verticalCenter: parent.verticalCenter
                    width: 8
                    height: 8
                    radius: 4
                    color: Theme.primary
                }
            }
        }
    }

    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        onClicked: mouse => {
            if (mouse.button === Qt.RightButton) {
                const global = mapToGlobal(mouse.x, mouse.y)
                row.optionsRequested(row.roomId, global.x, global.y)
            } else {
                row.clicked(row.roomId)
            }
        }
        onPressAndHold: mouse => {
            const global = mapToGlobal(mouse.x, mouse.y)
            row.optionsRequested(row.roomId, global.x, global.y)
        }
    }
}
