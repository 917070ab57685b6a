import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Contacts

// One friend: avatar with presence, name, presence line, chat and menu.
// On the online page a friend who is not online takes no space.
ItemDelegate {
    id: tile

    property string matrixId
    property string displayName
    property string avatarUrl
    property bool onlineOnly
    signal chatRequested()
    signal menuRequested()

    readonly property bool hidden: onlineOnly && presence.kind !== Presence.Online

    // The list has no visibility probe: the row's own reading fetches.
    ContactPresence {
        id: presence
        userId: tile.matrixId
        fetches: true
    }

    visible: !hidden
    implicitHeight: hidden ? 0 : 72
    onClicked: chatRequested()

    contentItem: RowLayout {
        spacing: 12
        VeskaAvatar {
            size: 48
            avatarUrl: tile.avatarUrl
            name: tile.displayName
            showPresence: true
            presenceKind: presence.kind
            lastActive: presence.lastActive
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 4
            Text {
                objectName: "friendName"
                Layout.fillWidth: true
                text: tile.displayName
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: Theme.textPrimary
                font.family: Theme.fontFamily
                font.pixelSize: 16
                font.weight: Font.DemiBold
            }
            PresenceIndicator {
                presenceKind: presence.kind
                lastActive: presence.lastActive
                referenceTime: new Date()
                font.family: Theme.fontFamily
                font.pixelSize: 13
                textColor: Theme.textSecondary
            }
        }
        ToolButton {
            objectName: "friendChat"
            PlainToolTip {
                visible: parent.hovered
                text: "Nhắn tin"
            }
            contentItem: VeskaIcon { name: "chat_bubble_outline"; color: Theme.primary }
            onClicked: tile.chatRequested()
        }
        ToolButton {
            objectName: "friendMore"
            contentItem: VeskaIcon { name: "more_vert"; color: Theme.textSecondary }
            onClicked: tile.menuRequested()
        }
    }
}
