import QtQuick
import Tessaly.App
import Tessaly.Widgets

// One line of the sheet's member list: a member with the role chip beside the
// name and the role line under it, or the heading of the invited or the
// banned members.
Item {
    id: line

    required property string kind
    required property string group
    required property var member
    // The RoomMemberSection whose members give the lines.
    required property var memberSection

    implicitHeight: shown.item ? shown.item.implicitHeight : 0

    Loader {
        id: shown
        width: line.width
        sourceComponent: line.kind === "heading" ? heading : memberRow
    }

    Component {
        id: memberRow
        RoomMemberRow {
            objectName: "memberRow_" + line.member.userId
            member: line.member
            roleChip: line.member.chip
            roleLine: line.member.roleLabel
            roleColor: line.memberSection.roleColor(line.member.roleKind)
            onTapped: line.memberSection.profileRequested(line.member.userId)
            onOptionChosen: entry => line.memberSection.choose(entry.value, line.member.userId)
        }
    }
    Component {
        id: heading
        Item {
            implicitHeight: headingText.implicitHeight + 8
            Text {
                id: headingText
                objectName: line.group + "Heading"
                x: 16
                y: 8
                width: parent.width - 32
                text: line.group === "invited"
                      ? "ĐANG CHỜ THAM GIA (" + line.memberSection.members.invitedRows.length + ")"
                      : "ĐÃ BỊ CHẶN KHỎI NHÓM"
                textFormat: Text.PlainText
                color: line.group === "invited" ? Theme.textSecondary : Theme.error
                font: Theme.labelSmall
            }
        }
    }
}
