import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Chat
import Tessaly.Home

// A group's members in the room info tab: the header with the joined count
// and the invite button, the full list's load, the search, then the joined
// members 20 at a time, the invited and the banned ones.
ColumnLayout {
    id: section
    objectName: "roomInfoMembers"

    // The pane's WebRightDetailPaneController, or a test's own.
    required property var controller
    readonly property var members: controller.members
    readonly property var info: controller.roomInfo
    // A RoomMemberSectionController for the full list's load, or a test's own.
    property var loader: ownLoader

    signal inviteRequested()
    signal profileRequested(var member)
    signal optionChosen(var member, var entry)

    function inLanguage(texts) { return texts[L10n.languageCode] || texts.en }

    spacing: 4

    RoomMemberSectionController {
        id: ownLoader
        roomId: section.controller.roomId
    }

    component Heading: Text {
        Layout.fillWidth: true
        Layout.leftMargin: 16
        Layout.rightMargin: 16
        Layout.topMargin: 8
        font.pixelSize: 12
        font.bold: true
        font.letterSpacing: 0.5
        color: Theme.textSecondary
    }
    component MemberRows: Repeater {
        id: rows
        signal profileRequested(var member)
        signal optionChosen(var member, var entry)
        // Joined members show their presence; the others their membership note.
        // The role is a badge at the end.
        delegate: RoomMemberRow {
            id: tile
            required property var modelData
            objectName: "memberTile_" + modelData.userId
            Layout.fillWidth: true
            member: modelData
            presenceShown: modelData.note === ""
            presenceKind: presence.kind
            lastActive: presence.lastActive
            note: modelData.note
            badge: modelData.badge
            badgeColor: modelData.badge.indexOf("👑") === 0 ? "#D97706" : "#2563EB"
            faded: modelData.inactive
            tintsOwnRow: true
            avatarSize: 36
            optionsIcon: "more_horiz"
            optionsTip: "Tùy chọn thành viên"
            onTapped: rows.profileRequested(modelData)
            onOptionChosen: entry => rows.optionChosen(modelData, entry)
            MemberPresence {
                id: presence
                userId: tile.presenceShown ? tile.member.userId : ""
            }
        }
    }

    RowLayout {
        Layout.fillWidth: true
        Layout.leftMargin: 16
        Layout.rightMargin: 8
        Text {
            textFormat: Text.PlainText
            objectName: "membersHeader"
            Layout.fillWidth: true
            text: section.inLanguage({vi: "THÀNH VIÊN (", en: "MEMBERS (", zh: "成员 (", km: "សមាជិក ("})
                  + section.info.joinedCountText + ")"
            color: Theme.textSecondary
            font.pixelSize: 12
            font.bold: true
            font.letterSpacing: 0.5
        }
        Rectangle {
            objectName: "membersInvite"
            visible: section.info.canInvite
            implicitWidth: inviteRow.implicitWidth + 16
            implicitHeight: 28
            radius: 14
            color: inviteHover.hovered ? Theme.accentSurface : "transparent"
            Row {
                id: inviteRow
                anchors.centerIn: parent
                spacing: 4
                VeskaIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 16
                    height: 16
                    name: "add"
                    color: Theme.primary
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: section.inLanguage({vi: "Mời TV", en: "Invite", zh: "邀请成员", km: "អញ្ជើញ"})
                    textFormat: Text.PlainText
                    color: Theme.accentText
                    font: Theme.labelLarge
                }
            }
            HoverHandler { id: inviteHover }
            TapHandler { onTapped: section.inviteRequested() }
        }
    }
    RoomMemberLoadRow {
        visible: !section.members.snapshotComplete && section.loader.loadState !== ""
        Layout.fillWidth: true
        Layout.leftMargin: 16
        Layout.rightMargin: 16
        members: section.loader
    }
    TextField {
        id: search
        PlainPlaceholder { field: search }
        objectName: "memberSearch"
        visible: section.members.showsSearch
        Layout.fillWidth: true
        Layout.leftMargin: 16
        Layout.rightMargin: 16
        leftPadding: 34
        rightPadding: clear.visible ? 34 : 12
        placeholderText: section.inLanguage({vi: "Tìm thành viên trong phòng...", en: "Search room members...",
                                             zh: "搜索群成员...", km: "ស្វែងរកសមាជិកក្នុងបន្ទប់..."})
        color: Theme.textPrimary
        font: Theme.bodyMedium
        onTextEdited: section.members.search(text)
        VeskaIcon {
            x: 10
            anchors.verticalCenter: parent.verticalCenter
            width: 18
            height: 18
            name: "search"
            color: Theme.textTertiary
        }
        Rectangle {
            id: clear
            objectName: "memberSearchClear"
            visible: section.members.searchQuery !== ""
            x: parent.width - width - 8
            anchors.verticalCenter: parent.verticalCenter
            width: 22
            height: 22
            radius: 11
            color: clearHover.hovered ? Theme.accentSurface : "transparent"
            VeskaIcon {
                anchors.centerIn: parent
                width: 14
                height: 14
                name: "close"
                color: Theme.textSecondary
            }
            HoverHandler { id: clearHover }
            TapHandler {
                onTapped: {
                    search.text = ""
                    section.members.search("")
                }
            }
        }
    }

    MemberRows {
        model: section.members.joinedRows
        onProfileRequested: member => section.profileRequested(member)
        onOptionChosen: (member, entry) => section.optionChosen(member, entry)
    }
    Rectangle {
        objectName: "membersShowMore"
        visible: section.members.hiddenJoinedCount > 0
        Layout.fillWidth: true
        implicitHeight: 36
        color: moreHover.hovered ? Theme.accentSurface : "transparent"
        Text {
            objectName: "membersShowMoreLabel"
            anchors.centerIn: parent
            text: "Xem thêm " + section.members.hiddenJoinedCount + " thành viên"
            textFormat: Text.PlainText
            color: Theme.accentText
            font: Theme.labelLarge
        }
        HoverHandler { id: moreHover }
        TapHandler { onTapped: section.members.showMore() }
    }
    Heading {
        objectName: "membersInvitedHeading"
        visible: section.members.invitedRows.length > 0
        text: "ĐANG CHỜ THAM GIA (" + section.members.invitedRows.length + ")"
    }
    MemberRows {
        model: section.members.invitedRows
        onProfileRequested: member => section.profileRequested(member)
        onOptionChosen: (member, entry) => section.optionChosen(member, entry)
    }
    Heading {
        objectName: "membersBannedHeading"
        visible: section.members.bannedRows.length > 0
        text: "ĐÃ BỊ CHẶN KHỎI NHÓM (" + section.members.bannedRows.length + ")"
        color: Theme.error
    }
    MemberRows {
        model: section.members.bannedRows
        onProfileRequested: member => section.profileRequested(member)
        onOptionChosen: (member, entry) => section.optionChosen(member, entry)
    }
    Text {
        objectName: "membersEmpty"
        visible: section.members.emptyText !== ""
        Layout.fillWidth: true
        Layout.topMargin: 8
        horizontalAlignment: Text.AlignHCenter
        text: section.members.emptyText
        textFormat: Text.PlainText
        color: Theme.textSecondary
        font: Theme.bodyMedium
    }
}
