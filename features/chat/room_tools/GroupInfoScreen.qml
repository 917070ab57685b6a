import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Chat

// A group's name, counts and people, with the complete member list on
// request. Invited and banned users are listed apart from the members.
Rectangle {
    id: screen
    objectName: "groupInfoScreen"

    property string roomId
    // GroupInfoController, or a test's own.
    property var controller: ownController

    color: Theme.background

    GroupInfoController {
        id: ownController
        roomId: screen.roomId
    }

    VeskaAppBar {
        id: bar
        width: parent.width
        title: "Thông tin nhóm"
    }

    // The people as the list's lines: the members, then the invited and the
    // banned users, each under its heading while there are any.
    function linesOf(members, invited, banned) {
        const lines = []
        const add = (group, ids) => ids.forEach(id => lines.push({key: group + " " + id, group: group, userId: id}))
        add("member", members)
        for (const [group, ids] of [["invited", invited], ["banned", banned]]) {
            if (ids.length > 0)
                lines.push({key: group, group: group, userId: ""})
            add(group, ids)
        }
        return lines
    }

    // Only the lines in sight are made; the group's name and the top of the
    // members' card are the list's header.
    ListView {
        id: list
        objectName: "groupInfoList"
        anchors.top: bar.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        clip: true
        reuseItems: true
        // No current line: the view would give it the keyboard.
        onCurrentIndexChanged: if (currentIndex !== -1) currentIndex = -1

        readonly property int memberCount: screen.controller.members.length
        readonly property int invitedCount: screen.controller.invited.length
        readonly property int invitedFirst: memberCount + 1
        readonly property int bannedFirst: memberCount + (invitedCount > 0 ? invitedCount + 1 : 0) + 1

        model: KeyedRows {
            keyField: "key"
            rows: screen.linesOf(screen.controller.members, screen.controller.invited, screen.controller.banned)
        }
        delegate: GroupInfoLine {
            required property int index
            x: 16
            width: list.width - 32
            at: group === "member" ? index : index - (group === "invited" ? list.invitedFirst : list.bannedFirst)
            lastMember: index === list.memberCount - 1
            invitedCount: list.invitedCount
            bannedCount: screen.controller.banned.length
        }

        header: Column {
            width: list.width
            topPadding: 16
            spacing: 12

            ColumnLayout {
                objectName: "groupInfoHeader"
                x: 16
                width: parent.width - 32
                spacing: 6
                Accessible.role: Accessible.Heading
                Accessible.name: screen.controller.title
                Rectangle {
                    Layout.alignment: Qt.AlignHCenter
                    width: 72
                    height: 72
                    radius: 36
                    color: Theme.accentSurface
                    VeskaIcon { anchors.centerIn: parent; implicitWidth: 36; implicitHeight: 36; name: "groups"; color: Theme.primary }
                }
                Text {
                    objectName: "groupInfoTitle"
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    text: screen.controller.title
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: Theme.textPrimary
                    font: Theme.titleLarge
                }
                Text {
                    objectName: "groupInfoSubtitle"
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    text: screen.controller.subtitle
                    textFormat: Text.PlainText
                    color: Theme.textSecondary
                    font: Theme.bodyMedium
                }
            }

            GroupInfoCardPart {
                x: 16
                width: parent.width - 32
                height: card.implicitHeight + 12 + (list.memberCount === 0 ? 12 : 0)
                topEdge: true
                bottomEdge: list.memberCount === 0

                ColumnLayout {
                    id: card
                    x: 12
                    y: 12
                    width: parent.width - 24
                    spacing: 8

                    Text { text: "Thành viên"; color: Theme.textPrimary; font: Theme.titleSmall }
                    Text {
                        objectName: "groupInfoMemberLabel"
                        text: screen.controller.memberLabel
                        textFormat: Text.PlainText
                        color: Theme.textSecondary
                        font: Theme.bodyMedium
                    }
                    Text {
                        objectName: "groupInfoLoadedLine"
                        visible: screen.controller.offersFullLoad
                        text: screen.controller.loadedLine
                        textFormat: Text.PlainText
                        color: Theme.textSecondary
                        font: Theme.bodySmall
                    }
                    MessageDialogButton {
                        objectName: "groupInfoLoadAll"
                        visible: screen.controller.offersFullLoad
                        enabled: !screen.controller.loading
                        text: screen.controller.loading ? "Đang tải thành viên…" : "Tải đầy đủ thành viên"
                        onClicked: screen.controller.loadFullMembers()
                    }
                    Text {
                        objectName: "groupInfoError"
                        Layout.fillWidth: true
                        visible: screen.controller.error !== ""
                        text: screen.controller.error
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        color: Theme.error
                        font: Theme.bodySmall
                    }
                }
            }
        }
        footer: Item { width: 1; height: 16 }
    }
}
