import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Chat
import Tessaly.Home

// The top of a group's members in the room info tab: the header with the
// joined count and the invite button, the full list's load and the search.
// The members' lines follow it in the tab's list.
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

    function inLanguage(texts) { return texts[L10n.languageCode] || texts.en }

    spacing: 4

    RoomMemberSectionController {
        id: ownLoader
        roomId: section.controller.roomId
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
