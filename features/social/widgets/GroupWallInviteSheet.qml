import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Social

// Picks colleagues who are not members yet and invites them.
GroupWallSheet {
    id: sheet
    objectName: "wallInviteSheet"

    required property GroupWallController wall
    readonly property GroupWallInviteController controller: invitations

    function openSheet() {
        invitations.capture()
        search.text = ""
        fraction = startFraction
        open()
    }

    title: invitations.title

    GroupWallInviteController {
        id: invitations
        wall: sheet.wall
        searchText: search.text
        onCloseRequested: sheet.close()
    }

    GroupWallSearchField {
        id: search
        Layout.fillWidth: true
        Layout.margins: 12
        hint: sheet.wall.texts.inviteSearchHint
    }
    Text {
        objectName: "inviteEmpty"
        visible: invitations.rows.length === 0
        Layout.fillWidth: true
        Layout.fillHeight: true
        Layout.margins: 24
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        wrapMode: Text.Wrap
        text: sheet.wall.texts.inviteEmpty
        textFormat: Text.PlainText
        color: Theme.textSecondary
        font.family: Theme.fontFamily
        font.pixelSize: 14
    }
    ListView {
        objectName: "inviteList"
        visible: invitations.rows.length > 0
        Layout.fillWidth: true
        Layout.fillHeight: true
        clip: true
        model: invitations.rows
        delegate: Rectangle {
            id: row
            required property var modelData
            objectName: "inviteRow_" + modelData.userId
            width: ListView.view.width
            height: 60
            color: "transparent"
            Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 1; color: Theme.border }
            TapHandler { onTapped: invitations.toggle(row.modelData.userId) }
            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 12
                anchors.rightMargin: 12
                spacing: 10
                CheckBox {
                    objectName: "inviteCheck"
                    checked: row.modelData.selected
                    onToggled: invitations.toggle(row.modelData.userId)
                }
                VeskaAvatar { size: 40; avatarUrl: row.modelData.avatarUrl; name: row.modelData.name }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2
                    Text {
                        Layout.fillWidth: true
                        text: row.modelData.name
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        color: Theme.textPrimary
                        font.family: Theme.fontFamily
                        font.pixelSize: 14
                        font.bold: true
                    }
                    Text {
                        Layout.fillWidth: true
                        text: row.modelData.userId
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        color: Theme.textSecondary
                        font.family: Theme.fontFamily
                        font.pixelSize: 12
                    }
                }
            }
        }
    }
    AppButton {
        objectName: "inviteButton"
        Layout.fillWidth: true
        Layout.margins: 12
        highlighted: true
        enabled: invitations.canInvite
        text: invitations.buttonText
        icon.source: invitations.inviting ? "" : "qrc:/qt/qml/Tessaly/Widgets/icons/person_add.svg"
        onClicked: invitations.invite()
        BusyIndicator {
            anchors.verticalCenter: parent.verticalCenter
            anchors.left: parent.left
            anchors.leftMargin: 12
            width: 16
            height: 16
            visible: invitations.inviting
            running: visible
        }
    }
}
