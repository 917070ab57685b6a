import QtQml
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets

// One member of a room's list: avatar, name with the own-row mark, what the
// list says under the name and the options the user may take. The group's
// member sheet shows the role (a chip beside the name, a line under it); the
// desktop pane's room info shows the presence or the membership note and the
// role as a badge at the end.
Rectangle {
    id: row

    // userId, name, avatarUrl, isMe, membership and the menu's entries (value,
    // label, divided, and the pane's tone: "green", "orange" or "red").
    required property var member

    // The role in its colour: a chip beside the name and a line under it; "" for none.
    property string roleChip
    property string roleLine
    property color roleColor: Theme.textSecondary
    // Under the name instead of the role line: the presence while shown, else the note.
    property bool presenceShown: false
    property int presenceKind: Presence.Unknown
    property date lastActive
    property string note
    // A badge at the end of the row in its colour; "" for none.
    property string badge
    property color badgeColor: Theme.primary
    // A member who is no longer there, faded.
    property bool faded: false
    // The own row on a faint tint of the theme.
    property bool tintsOwnRow: false
    property int avatarSize: 38
    property string optionsIcon: "more_vert"
    property string optionsTip: "Tùy chọn"

    signal tapped()
    signal optionChosen(var entry)

    function toneColor(tone) {
        switch (tone) {
        case "green": return Theme.success
        case "orange": return "#EA580C"
        case "red": return Theme.error
        default: return Theme.textPrimary
        }
    }

    implicitHeight: row.avatarSize + 20
    color: tap.pressed ? (Theme.isDark ? "#1E293B" : "#F1F5F9")
         : row.tintsOwnRow && row.member.isMe ? Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, 0.06)
         : "transparent"

    TapHandler {
        id: tap
        onTapped: row.tapped()
    }
    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 14
        anchors.rightMargin: 4
        spacing: 11
        VeskaAvatar {
            size: row.avatarSize
            avatarUrl: row.member.avatarUrl
            name: row.member.name
            showPresence: row.presenceShown
            presenceKind: row.presenceKind
            opacity: row.faded ? 0.45 : 1
        }
        ColumnLayout {
            Layout.fillWidth: true
            Layout.preferredWidth: 0
            spacing: 2
            Row {
                id: nameRow
                Layout.fillWidth: true
                spacing: 6
                Text {
                    objectName: "memberName"
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.min(implicitWidth, nameRow.width - (ownMark.visible ? ownMark.width + 6 : 0)
                                    - (roleChip.visible ? roleChip.width + 6 : 0))
                    text: row.member.name
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font.strikeout: row.member.membership === "ban"
                    color: row.faded ? Theme.textTertiary : Theme.textPrimary
                    font.pixelSize: 14
                    font.bold: true
                }
                Text {
                    id: ownMark
                    objectName: "memberOwnMark"
                    anchors.verticalCenter: parent.verticalCenter
                    visible: row.member.isMe
                    text: L10n.youSuffix
                    textFormat: Text.PlainText
                    color: Theme.accentText
                    font.pixelSize: 13
                }
                Rectangle {
                    id: roleChip
                    objectName: "memberRoleChip"
                    anchors.verticalCenter: parent.verticalCenter
                    visible: row.roleChip !== ""
                    width: chipText.implicitWidth + 10
                    height: 18
                    radius: 9
                    color: Qt.rgba(row.roleColor.r, row.roleColor.g, row.roleColor.b, 0.15)
                    Text {
                        id: chipText
                        anchors.centerIn: parent
                        text: row.roleChip
                        textFormat: Text.PlainText
                        color: row.roleColor
                        font.pixelSize: 10
                    }
                }
            }
            Text {
                objectName: "memberRole"
                visible: row.roleLine !== ""
                text: row.roleLine
                textFormat: Text.PlainText
                color: row.roleColor
                font: Theme.bodySmall
            }
            PresenceIndicator {
                objectName: "memberPresence"
                visible: row.presenceShown
                presenceKind: row.presenceKind
                lastActive: row.lastActive
                font: Theme.bodySmall
                textColor: Theme.textTertiary
            }
            RowLayout {
                visible: row.note !== ""
                spacing: 4
                VeskaIcon {
                    visible: row.member.membership === "ban" || row.member.membership === "leave"
                    Layout.preferredWidth: 13
                    Layout.preferredHeight: 13
                    name: row.member.membership === "ban" ? "block" : "logout"
                    color: row.member.membership === "ban" ? Theme.error : Theme.textTertiary
                }
                Text {
                    objectName: "memberNote"
                    text: row.note
                    textFormat: Text.PlainText
                    color: row.member.membership === "ban" ? Theme.error
                         : row.member.membership === "invite" ? "#EA580C" : Theme.textTertiary
                    font: Theme.bodySmall
                }
            }
        }
        Rectangle {
            objectName: "memberBadge"
            visible: row.badge !== ""
            implicitWidth: badgeText.implicitWidth + 12
            implicitHeight: 20
            radius: 10
            color: Qt.rgba(row.badgeColor.r, row.badgeColor.g, row.badgeColor.b, 0.15)
            Text {
                id: badgeText
                anchors.centerIn: parent
                text: row.badge
                textFormat: Text.PlainText
                color: row.badgeColor
                font.pixelSize: 11
            }
        }
        ToolButton {
            id: optionsButton
            objectName: "memberOptions"
            contentItem: VeskaIcon { name: row.optionsIcon; color: Theme.textSecondary }
            PlainToolTip {
                visible: optionsButton.hovered
                text: row.optionsTip
            }
            Accessible.name: row.optionsTip
            // Made at the first open: a long list keeps no menus it never shows.
            onClicked: {
                menuLoader.active = true
                menuLoader.item.popup()
            }
            Loader {
                id: menuLoader
                active: false
                sourceComponent: Menu {
                    id: menu
                    objectName: "memberMenu"
                    parent: optionsButton
                    Instantiator {
                        model: row.member.entries
                        delegate: AppMenuItem {
                            id: entry
                            required property var modelData
                            objectName: "memberOption_" + modelData.value
                            text: modelData.label
                            palette.windowText: row.toneColor(modelData.tone)
                            topInset: modelData.divided ? 9 : 0
                            topPadding: modelData.divided ? 17 : 8
                            background: Item {
                                Rectangle {
                                    visible: entry.modelData.divided
                                    width: parent.width
                                    height: 1
                                    y: 4
                                    color: Theme.border
                                }
                                Rectangle {
                                    anchors.fill: parent
                                    anchors.topMargin: entry.modelData.divided ? 9 : 0
                                    color: entry.highlighted ? Theme.accentSurface : "transparent"
                                }
                            }
                            onTriggered: row.optionChosen(modelData)
                        }
                        onObjectAdded: (index, object) => menu.insertItem(index, object)
                        onObjectRemoved: (index, object) => menu.removeItem(object)
                    }
                }
            }
        }
    }
}
