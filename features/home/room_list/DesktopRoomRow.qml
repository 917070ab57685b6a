import QtQuick
import QtQuick.Controls
import Tessaly.App
import Tessaly.Widgets

// One room of the desktop room list: avatar, title with its marks, preview
// with its badges; tinted when selected or an invitation.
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
    readonly property string timeText: entry.timeText
    readonly property int peerAvailability: entry.peerAvailability
    readonly property bool peerUnavailable: entry.peerUnavailable
    readonly property string roleChip: entry.roleChip
    property bool selected: false
    property var texts: ({})

    signal clicked(string roomId)
    signal optionsRequested(string roomId, real x, real y)

    readonly property bool emphasised: isUnread || isInvite || selected

    implicitHeight: 64
    objectName: "roomRow:" + roomId

    Rectangle {
        id: background
        anchors.fill: parent
        anchors.leftMargin: 6
        anchors.rightMargin: 6
        radius: 10
        clip: true
        color: row.selected ? (Theme.isDark ? "#1E293B" : "#E5EFFF")
             : row.isInvite ? (Theme.isDark ? Qt.rgba(0xF5 / 255, 0x9E / 255, 0x0B / 255, 0.12) : "#FFFBEB")
             : pointer.containsMouse ? Qt.rgba(Theme.textPrimary.r, Theme.textPrimary.g, Theme.textPrimary.b, 0.04)
             : "transparent"

        Rectangle {
            objectName: "rowEdgeBar"
            visible: row.isInvite || row.selected
            width: 3.5
            height: parent.height
            color: row.isInvite ? "#F59E0B" : Theme.primary
        }

        VeskaAvatar {
            id: avatar
            anchors.left: parent.left
            anchors.leftMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            size: 40
            avatarUrl: row.avatarUrl
            name: row.title

            Rectangle {
                objectName: "encryptedBadge"
                visible: row.isEncrypted
                width: 14
                height: 14
                radius: 7
                color: "#10B981"
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                VeskaIcon {
                    anchors.centerIn: parent
                    width: 9
                    height: 9
                    name: "lock"
                    color: "white"
                }
            }
        }

        Column {
            anchors.left: avatar.right
            anchors.leftMargin: 10
            anchors.right: parent.right
            anchors.rightMargin: 10
            anchors.verticalCenter: parent.verticalCenter
            spacing: 3

            Row {
                id: firstLine
                width: parent.width
                spacing: 4
                VeskaIcon {
                    visible: row.isFavourite
                    anchors.verticalCenter: parent.verticalCenter
                    width: 13
                    height: 13
                    name: "push_pin"
                    color: Theme.primary
                }
                Text {
                    id: titleText
                    objectName: "rowTitle"
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.min(implicitWidth, firstLine.width - marks.width - trailing.width - 24)
                    text: row.title
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    color: Theme.textPrimary
                    font.pixelSize: 14
                    font.weight: row.emphasised ? Font.DemiBold : Font.Medium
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
                        id: roleChip
                        objectName: "roleChip"
                        visible: row.roleChip !== ""
                        text: row.roleChip === "admin" ? (row.texts.adminChip || "") : (row.texts.moderatorChip || "")
                        color: row.roleChip === "admin" ? Qt.rgba(0xF5 / 255, 0x9E / 255, 0x0B / 255, 0.15)
                                                        : Qt.rgba(0x3B / 255, 0x82 / 255, 0xF6 / 255, 0.15)
                        textColor: row.roleChip === "admin" ? "#D97706" : "#2563EB"
                        PlainToolTip {
                            visible: roleHover.hovered
                            text: row.roleChip === "admin" ? (row.texts.adminTooltip || "")
                                                       : (row.texts.moderatorTooltip || "")
                        }
                        HoverHandler { id: roleHover }
                    }
                }
            }

            Row {
                id: secondLine
                width: parent.width
                spacing: 6
                Text {
                    objectName: "rowPreview"
                    anchors.verticalCenter: parent.verticalCenter
                    width: secondLine.width - badges.width - 6
                    text: row.previewText
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font.pixelSize: 13
                    font.weight: row.isUnread || row.isInvite ? Font.Medium : Font.Normal
                    color: row.isUnread || row.isInvite ? Theme.textPrimary : Theme.textSecondary
                }
                Row {
                    id: badges
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 4
                    Rectangle {
                        objectName: "invitePill"
                        visible: row.isInvite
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
                        text: row.mentionText
                        color: "#EF4444"
                        ToolTip.visible: mentionHover.hovered
                        ToolTip.text: "Bạn được @nhắc tên trong phòng này"
                        HoverHandler { id: mentionHover }
                    }
                    RoomListPill {
                        objectName: "countPill"
                        visible: !row.isInvite && row.unreadCount > 0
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

        Row {
            id: trailing
            anchors.right: parent.right
            anchors.rightMargin: 10
            anchors.top: parent.top
            anchors.topMargin: 12
            spacing: 4
            VeskaIcon {
                objectName: "mutedIcon"
                visible: row.isMuted
                width: 13
                height: 13
                name: "notifications_off"
                color: Theme.textTertiary
            }
            Text {
                objectName: "rowTime"
                visible: row.timeText !== ""
                text: row.timeText
                textFormat: Text.PlainText
                font.pixelSize: 11
                font.weight: row.isUnread ? Font.DemiBold : Font.Normal
                color: row.isUnread ? Theme.primary : Theme.textTertiary
            }
        }

        MouseArea {
            id: pointer
            anchors.fill: parent
            hoverEnabled: true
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
