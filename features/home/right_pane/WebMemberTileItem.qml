import QtQml
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Home

// One member of the room info tab: avatar, name with the own-row mark, the
// membership note, the role badge and the options the user may take.
Rectangle {
    id: tile

    // A row of RightPaneMembers: userId, name, avatarUrl, isMe, membership,
    // note, inactive, badge, entries.
    required property var member

    signal profileRequested()
    signal optionChosen(var entry)

    readonly property color orange: "#EA580C"
    readonly property color amber: "#D97706"
    readonly property color blue: "#2563EB"

    function toneColor(tone) {
        switch (tone) {
        case "green": return Theme.success
        case "orange": return orange
        case "red": return Theme.error
        default: return Theme.textPrimary
        }
    }

    // Joined members show their presence; the others their membership.
    readonly property bool showsPresence: member.note === ""

    implicitHeight: 56
    color: member.isMe ? Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, 0.06) : "transparent"

    MemberPresence {
        id: presence
        userId: tile.showsPresence ? tile.member.userId : ""
    }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 4
        spacing: 10
        VeskaAvatar {
            size: 36
            avatarUrl: tile.member.avatarUrl
            name: tile.member.name
            showPresence: tile.showsPresence
            presenceKind: presence.kind
            opacity: tile.member.inactive ? 0.45 : 1
            TapHandler { onTapped: tile.profileRequested() }
        }
        ColumnLayout {
            Layout.fillWidth: true
            Layout.preferredWidth: 0
            spacing: 2
            TapHandler { onTapped: tile.profileRequested() }
            RowLayout {
                Layout.fillWidth: true
                spacing: 6
                Text {
                    objectName: "memberName"
                    Layout.fillWidth: true
                    Layout.maximumWidth: implicitWidth
                    text: tile.member.name
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font.strikeout: tile.member.membership === "ban"
                    font.bold: true
                    font.pixelSize: 14
                    color: tile.member.inactive ? Theme.textTertiary : Theme.textPrimary
                }
                Text {
                    objectName: "memberOwnMark"
                    visible: tile.member.isMe
                    text: L10n.youSuffix
                    textFormat: Text.PlainText
                    color: Theme.primary
                    font.pixelSize: 13
                }
                Item { Layout.fillWidth: true }
            }
            PresenceIndicator {
                objectName: "memberPresence"
                visible: tile.showsPresence
                presenceKind: presence.kind
                lastActive: presence.lastActive
                font: Theme.bodySmall
                textColor: Theme.textTertiary
            }
            RowLayout {
                visible: !tile.showsPresence
                spacing: 4
                VeskaIcon {
                    visible: tile.member.membership === "ban" || tile.member.membership === "leave"
                    Layout.preferredWidth: 13
                    Layout.preferredHeight: 13
                    name: tile.member.membership === "ban" ? "block" : "logout"
                    color: tile.member.membership === "ban" ? Theme.error : Theme.textTertiary
                }
                Text {
                    objectName: "memberNote"
                    text: tile.member.note
                    textFormat: Text.PlainText
                    color: tile.member.membership === "ban" ? Theme.error
                         : tile.member.membership === "invite" ? tile.orange : Theme.textTertiary
                    font: Theme.bodySmall
                }
            }
        }
        Rectangle {
            objectName: "memberBadge"
            visible: tile.member.badge !== ""
            readonly property color tone: tile.member.badge.indexOf("👑") === 0 ? tile.amber : tile.blue
            implicitWidth: badgeText.implicitWidth + 12
            implicitHeight: 20
            radius: 10
            color: Qt.rgba(tone.r, tone.g, tone.b, 0.15)
            Text {
                id: badgeText
                anchors.centerIn: parent
                text: tile.member.badge
                textFormat: Text.PlainText
                color: parent.tone
                font.pixelSize: 11
            }
        }
        ToolButton {
            objectName: "memberOptions"
            contentItem: VeskaIcon { name: "more_horiz"; color: Theme.textSecondary }
            ToolTip.visible: hovered
            ToolTip.text: "Tùy chọn thành viên"
            Accessible.name: "Tùy chọn thành viên"
            onClicked: menu.popup()
            Menu {
                id: menu
                objectName: "memberMenu"
                Instantiator {
                    model: tile.member.entries
                    delegate: AppMenuItem {
                        id: entry
                        required property var modelData
                        objectName: "memberOption_" + modelData.value
                        text: modelData.label
                        palette.windowText: tile.toneColor(modelData.tone)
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
                        onTriggered: tile.optionChosen(modelData)
                    }
                    onObjectAdded: (index, object) => menu.insertItem(index, object)
                    onObjectRemoved: (index, object) => menu.removeItem(object)
                }
            }
        }
    }
}
