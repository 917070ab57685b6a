import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Contacts

// One direct conversation as a person: the peer's name and avatar, presence
// or why the account is inactive, and a message button. Without a known
// peer the row shows the room and only its message button works.
Rectangle {
    id: item

    // roomId, peerId, name, avatarUrl, inactive, availability, path.
    required property var row
    property bool selected: false
    readonly property bool hasPeer: row.peerId !== ""
    readonly property bool inactive: row.inactive

    signal messageRequested()
    signal profileRequested(string peerId)

    objectName: "contact_" + row.roomId
    implicitHeight: 68
    color: selected ? Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, 0.08) : "transparent"

    ContactPresence {
        id: presence
        userId: item.hasPeer && !item.inactive ? item.row.peerId : ""
    }
    PresenceLine {
        id: line
        kind: presence.kind
        lastActive: presence.lastActive
    }

    TapHandler {
        onTapped: if (item.hasPeer) item.profileRequested(item.row.peerId)
    }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 8
        spacing: 12

        VeskaAvatar {
            objectName: "contactItemAvatar"
            size: 46
            avatarUrl: item.row.avatarUrl
            name: item.row.name
            showPresence: item.hasPeer && !item.inactive
            presenceKind: item.hasPeer && !item.inactive ? presence.kind : Presence.MembershipOverride
            lastActive: presence.lastActive
            availability: item.row.availability
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Text {
                objectName: "contactItemName"
                Layout.fillWidth: true
                text: item.row.name
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                color: item.inactive ? Theme.textTertiary : Theme.textPrimary
                font.family: Theme.fontFamily
                font.pixelSize: 15
                font.weight: Font.Bold
            }
            Text {
                objectName: "contactItemInactive"
                visible: item.inactive
                text: item.row.availability === Availability.Deactivated ? "Tài khoản đã vô hiệu hóa" : "Không hoạt động"
                textFormat: Text.PlainText
                color: Theme.error
                font: Theme.bodySmall
            }
            PresenceIndicator {
                objectName: "contactItemPresence"
                visible: !item.inactive && item.hasPeer
                presenceKind: presence.kind
                lastActive: presence.lastActive
                font: Theme.bodySmall
                textColor: Theme.textSecondary
                scale: Math.min(1, width > 0 ? parent.width / width : 1)
                transformOrigin: Item.Left
            }
        }
        ToolButton {
            objectName: "contactItemMessage"
            Layout.preferredWidth: 40
            Layout.preferredHeight: 40
            contentItem: VeskaIcon { name: "chat_bubble_outline"; color: Theme.primary }
            onClicked: item.messageRequested()
            PlainToolTip { visible: parent.hovered; text: "Nhắn tin" }
        }
    }
}
