import QtQuick
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Chat
import Tessaly.Home

// One line of the room info tab's member list: a member, the "more" line
// under the joined members, or the heading of the invited or banned ones.
Item {
    id: line

    required property string kind
    required property string group
    required property var member
    // The pane's RightPaneMembers, or a test's own.
    required property var members

    signal profileRequested(var member)
    signal optionChosen(var member, var entry)

    implicitHeight: shown.item ? shown.item.implicitHeight : 0

    Loader {
        id: shown
        width: line.width
        sourceComponent: line.kind === "member" ? memberRow : line.kind === "more" ? moreRow : heading
    }

    Component {
        id: memberRow
        // Joined members show their presence; the others their membership note.
        // The role is a badge at the end.
        RoomMemberRow {
            id: tile
            objectName: "memberTile_" + line.member.userId
            member: line.member
            presenceShown: line.member.note === ""
            presenceKind: presence.kind
            lastActive: presence.lastActive
            note: line.member.note
            badge: line.member.badge
            badgeColor: line.member.badge.indexOf("👑") === 0 ? "#D97706" : "#2563EB"
            faded: line.member.inactive
            tintsOwnRow: true
            avatarSize: 36
            optionsIcon: "more_horiz"
            optionsTip: "Tùy chọn thành viên"
            onTapped: line.profileRequested(line.member)
            onOptionChosen: entry => line.optionChosen(line.member, entry)
            MemberPresence {
                id: presence
                userId: tile.presenceShown ? line.member.userId : ""
            }
        }
    }
    Component {
        id: moreRow
        Rectangle {
            objectName: "membersShowMore"
            implicitHeight: 36
            color: moreHover.hovered ? Theme.accentSurface : "transparent"
            Text {
                objectName: "membersShowMoreLabel"
                anchors.centerIn: parent
                text: "Xem thêm " + line.members.hiddenJoinedCount + " thành viên"
                textFormat: Text.PlainText
                color: Theme.accentText
                font: Theme.labelLarge
            }
            HoverHandler { id: moreHover }
            TapHandler { onTapped: line.members.showMore() }
        }
    }
    Component {
        id: heading
        Item {
            id: group
            readonly property bool banned: line.group === "banned"
            implicitHeight: title.implicitHeight + 12
            Text {
                id: title
                objectName: group.banned ? "membersBannedHeading" : "membersInvitedHeading"
                x: 16
                y: 8
                width: group.width - 32
                text: group.banned ? "ĐÃ BỊ CHẶN KHỎI NHÓM (" + line.members.bannedCount + ")"
                                   : "ĐANG CHỜ THAM GIA (" + line.members.invitedCount + ")"
                textFormat: Text.PlainText
                font.pixelSize: 12
                font.bold: true
                font.letterSpacing: 0.5
                color: group.banned ? Theme.error : Theme.textSecondary
            }
        }
    }
}
