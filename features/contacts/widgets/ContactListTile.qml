import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets

// One person of the company directory: avatar with presence, the name, the
// presence line and a message button; the whole row opens the profile.
Rectangle {
    id: tile

    property string userId
    property string displayName
    property string avatarUrl
    property bool inactive: false
    // No presence given: "Không rõ trạng thái" and no dot.
    property bool presenceKnown: false
    property int presenceKind: Presence.Unknown
    property date lastActive
    property bool selected: false

    signal tapped()
    signal messageRequested()

    objectName: selected ? "contact_row_selected" : "contact_row"
    implicitHeight: Math.max(72, row.implicitHeight + 16)
    color: selected ? Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, 0.10) : "transparent"

    PresenceLine {
        id: presence
        kind: tile.presenceKind
        lastActive: tile.lastActive
    }

    TapHandler {
        onTapped: tile.tapped()
    }

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 8
        spacing: 12

        VeskaAvatar {
            objectName: "contactTileAvatar"
            size: 44
            avatarUrl: tile.avatarUrl
            // Initials from the first word only.
            name: tile.displayName.trim().split(/\s+/)[0] || ""
            showPresence: tile.presenceKnown
            presenceKind: tile.presenceKind
            lastActive: tile.lastActive
            isInactive: tile.inactive
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Text {
                objectName: "contactTileName"
                Layout.fillWidth: true
                text: tile.displayName
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                color: tile.inactive ? Theme.textTertiary : Theme.textPrimary
                font: Theme.titleSmall
            }
            Text {
                objectName: "contactTilePresence"
                Layout.fillWidth: true
                text: tile.presenceKnown ? presence.label : "Không rõ trạng thái"
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                color: Theme.textSecondary
                font: Theme.bodySmall
            }
        }
        ToolButton {
            objectName: "contact_message_action"
            Layout.preferredWidth: 40
            Layout.preferredHeight: 40
            contentItem: VeskaIcon { name: "chat_bubble_outline"; color: Theme.primary }
            onClicked: tile.messageRequested()
            PlainToolTip { visible: parent.hovered; text: "Nhắn tin" }
        }
    }
}
