import QtQuick
import QtQuick.Controls
import Tessaly.App
import Tessaly.Widgets

// One room of a room list: avatar with its lock, title line with its marks and
// time, preview line with its badges and the mark of a message that came
// unencrypted into an encrypted room. The desktop pane's row is denser, shows
// the count as a pill, its selection and the hover; the narrow list's carries
// the count on a larger avatar, a group mark, and tints its favourites.
Item {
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
    readonly property bool previewNotEncrypted: entry.previewNotEncrypted === true
    readonly property string senderPrefix: entry.senderPrefix
    readonly property string timeText: entry.timeText
    readonly property int peerAvailability: entry.peerAvailability
    readonly property bool peerUnavailable: entry.peerUnavailable
    readonly property string roleChip: entry.roleChip
    // The desktop pane's look; the narrow list's otherwise.
    property bool desktop: false
    property bool selected: false
    property var texts: ({})

    signal clicked(string roomId)
    signal optionsRequested(string roomId, real x, real y)

    readonly property int textSize: desktop ? 13 : 14
    readonly property bool emphasised: isUnread || isInvite || (desktop ? selected : isFavourite)
    readonly property bool strongPreview: isUnread || isInvite

    objectName: "roomRow:" + roomId
    implicitHeight: desktop ? 64 : 72

    Rectangle {
        id: background
        objectName: "rowBackground"
        anchors.fill: parent
        anchors.leftMargin: row.desktop ? 6 : 0
        anchors.rightMargin: row.desktop ? 6 : 0
        radius: row.desktop ? 10 : 0
        clip: true
        color: row.selected ? (Theme.isDark ? "#1E293B" : "#E5EFFF")
             : !row.desktop && row.isFavourite ? (Theme.isDark ? Qt.rgba(0x1E / 255, 0x29 / 255, 0x3B / 255, 0.6) : "#F1F5F9")
             : row.isInvite ? (Theme.isDark ? Qt.rgba(0xF5 / 255, 0x9E / 255, 0x0B / 255, 0.12) : "#FFFBEB")
             : pointer.containsMouse ? Qt.rgba(Theme.textPrimary.r, Theme.textPrimary.g, Theme.textPrimary.b, 0.04)
             : "transparent"
        Behavior on color { ColorAnimation { duration: 200 } }

        Rectangle {
            objectName: "rowEdgeBar"
            visible: row.desktop && (row.isInvite || row.selected)
            width: 3.5
            height: parent.height
            color: row.isInvite ? "#F59E0B" : Theme.primary
        }

        VeskaAvatar {
            id: avatar
            x: row.desktop ? 12 : 16
            anchors.verticalCenter: parent.verticalCenter
            size: row.desktop ? 40 : 52
            avatarUrl: row.avatarUrl
            name: row.title
            availability: row.isDirect && !row.desktop ? row.peerAvailability : Availability.Active

            Rectangle {
                objectName: "avatarCountBadge"
                visible: !row.desktop && row.unreadCount > 0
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
            // A white lock on green at the desktop avatar's bottom right, a
            // green lock on the background at the narrow one's bottom left.
            Rectangle {
                objectName: "encryptedBadge"
                visible: row.isEncrypted
                x: row.desktop ? parent.width - width : 0
                y: parent.height - height
                width: row.desktop ? 14 : 16
                height: width
                radius: width / 2
                color: row.desktop ? "#10B981" : Theme.background
                VeskaIcon {
                    anchors.centerIn: parent
                    width: row.desktop ? 9 : 11
                    height: width
                    name: "lock"
                    color: row.desktop ? "white" : "#22C55E"
                }
            }
        }

        Column {
            anchors.left: avatar.right
            anchors.leftMargin: row.desktop ? 10 : 12
            anchors.right: parent.right
            anchors.rightMargin: row.desktop ? 10 : 16
            anchors.verticalCenter: parent.verticalCenter
            spacing: row.desktop ? 3 : 4

            Item {
                width: parent.width
                height: titleLine.implicitHeight
                Row {
                    id: titleLine
                    width: parent.width - trailing.width - 8
                    spacing: 4
                    VeskaIcon {
                        id: pinIcon
                        visible: row.isFavourite
                        anchors.verticalCenter: parent.verticalCenter
                        width: row.textSize
                        height: width
                        name: "push_pin"
                        color: Theme.primary
                    }
                    VeskaIcon {
                        id: groupIcon
                        objectName: "groupIcon"
                        visible: !row.desktop && !row.isDirect
                        anchors.verticalCenter: parent.verticalCenter
                        width: row.textSize
                        height: width
                        name: "group"
                        color: Theme.textSecondary
                    }
                    Text {
                        objectName: "rowTitle"
                        anchors.verticalCenter: parent.verticalCenter
                        width: Math.min(implicitWidth, titleLine.width - marks.width - titleLine.spacing
                                       - (pinIcon.visible ? pinIcon.width + titleLine.spacing : 0)
                                       - (groupIcon.visible ? groupIcon.width + titleLine.spacing : 0))
                        text: row.title
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        font.pixelSize: row.textSize + 1
                        font.weight: row.emphasised ? Font.DemiBold : Font.Medium
                        color: !row.desktop && row.peerUnavailable ? Theme.textSecondary : Theme.textPrimary
                    }
                    Row {
                        id: marks
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 4
                        RoomListPill {
                            objectName: "inviteChip"
                            visible: row.isInvite
                            text: row.texts.inviteChip || ""
                            color: "#F59E0B"
                        }
                        PeerAvailabilityBadge {
                            visible: row.isDirect && row.peerUnavailable
                            status: row.peerAvailability
                        }
                        RoomListPill {
                            objectName: "roleChip"
                            visible: row.roleChip !== ""
                            text: row.roleChip === "admin" ? (row.texts.adminChip || "") : (row.texts.moderatorChip || "")
                            color: row.roleChip === "admin" ? Qt.rgba(0xF5 / 255, 0x9E / 255, 0x0B / 255, 0.15)
                                                            : Qt.rgba(0x3B / 255, 0x82 / 255, 0xF6 / 255, 0.15)
                            textColor: row.roleChip === "admin" ? "#D97706" : "#2563EB"
                            HoverTip {
                                shown: roleHover.hovered
                                text: row.roleChip === "admin" ? (row.texts.adminTooltip || "")
                                                               : (row.texts.moderatorTooltip || "")
                            }
                            HoverHandler { id: roleHover }
                        }
                    }
                }
                // The desktop row puts the muted bell before the time, the narrow one after it.
                Row {
                    id: trailing
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    layoutDirection: row.desktop ? Qt.LeftToRight : Qt.RightToLeft
                    spacing: 4
                    VeskaIcon {
                        objectName: "mutedIcon"
                        visible: row.isMuted
                        anchors.verticalCenter: parent.verticalCenter
                        width: row.textSize
                        height: width
                        name: "notifications_off"
                        color: Theme.textTertiary
                    }
                    Text {
                        objectName: "rowTime"
                        visible: row.timeText !== ""
                        anchors.verticalCenter: parent.verticalCenter
                        text: row.timeText
                        textFormat: Text.PlainText
                        font.pixelSize: row.textSize - 2
                        font.weight: !row.isUnread ? Font.Normal : row.desktop ? Font.DemiBold : Font.Bold
                        color: row.isUnread ? Theme.accentText : row.desktop ? Theme.textTertiary : Theme.textSecondary
                    }
                }
            }

            Item {
                width: parent.width
                height: preview.implicitHeight
                VeskaIcon {
                    id: notEncryptedMark
                    objectName: "previewNotEncryptedMark"
                    visible: row.previewNotEncrypted
                    anchors.verticalCenter: parent.verticalCenter
                    width: visible ? 14 : 0
                    height: 14
                    name: "lock_open"
                    color: "#EF4444"
                    HoverHandler { id: notEncryptedHover }
                    HoverTip {
                        shown: notEncryptedHover.hovered
                        text: L10n.messageNotEncrypted
                    }
                }
                Text {
                    id: preview
                    objectName: "rowPreview"
                    anchors.left: notEncryptedMark.right
                    anchors.leftMargin: notEncryptedMark.visible ? 4 : 0
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - notEncryptedMark.width - anchors.leftMargin - badges.width - 6
                    text: (row.senderPrefix !== "" ? row.senderPrefix + ": " : "") + row.previewText
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font.pixelSize: row.textSize
                    font.weight: !row.strongPreview ? Font.Normal : row.desktop ? Font.Medium : Font.DemiBold
                    color: row.strongPreview ? Theme.textPrimary : Theme.textSecondary
                }
                Row {
                    id: badges
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 4
                    Rectangle {
                        objectName: "invitePill"
                        visible: row.isInvite
                        anchors.verticalCenter: parent.verticalCenter
                        width: inviteRow.implicitWidth + 12
                        height: 18
                        radius: 9
                        color: "#F59E0B"
                        Row {
                            id: inviteRow
                            anchors.centerIn: parent
                            spacing: 3
                            VeskaIcon {
                                anchors.verticalCenter: parent.verticalCenter
                                width: 11
                                height: 11
                                name: "email_outline"
                                color: "white"
                            }
                            Text {
                                anchors.verticalCenter: parent.verticalCenter
                                text: row.texts.inviteChip || ""
                                textFormat: Text.PlainText
                                color: "white"
                                font.pixelSize: 11
                                font.bold: true
                            }
                        }
                    }
                    RoomListPill {
                        objectName: "mentionPill"
                        visible: !row.isInvite && row.highlightCount > 0
                        anchors.verticalCenter: parent.verticalCenter
                        text: row.mentionText
                        color: "#EF4444"
                        ToolTip.visible: mentionHover.hovered
                        ToolTip.text: "Bạn được @nhắc tên trong phòng này"
                        HoverHandler { id: mentionHover }
                    }
                    RoomListPill {
                        objectName: "countPill"
                        visible: row.desktop && !row.isInvite && row.unreadCount > 0
                        anchors.verticalCenter: parent.verticalCenter
                        text: row.countText
                        color: row.isMuted ? Theme.textTertiary : Theme.primary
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
            id: pointer
            anchors.fill: parent
            hoverEnabled: row.desktop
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
}
