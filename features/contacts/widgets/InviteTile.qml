import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets

// A pending invitation, direct or to a group, with its two answers; both
// wait while an answer for the room is on its way.
Rectangle {
    id: tile

    // roomId, title, avatarUrl, preview, isDirect, busy.
    required property var invitation

    signal answerRequested(bool accept)

    objectName: "invite_" + invitation.roomId
    implicitHeight: 76
    color: "transparent"

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 12
        spacing: 12
        VeskaAvatar {
            size: 46
            avatarUrl: tile.invitation.avatarUrl
            name: tile.invitation.title
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Text {
                objectName: "inviteTitle"
                Layout.fillWidth: true
                text: tile.invitation.title
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                color: Theme.textPrimary
                font: Theme.titleSmall
            }
            Text {
                objectName: "invitePreview"
                Layout.fillWidth: true
                text: tile.invitation.preview
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                color: Theme.textSecondary
                font: Theme.bodySmall
            }
        }
        Button {
            id: decline
            objectName: "inviteDecline"
            enabled: !tile.invitation.busy
            flat: true
            onClicked: tile.answerRequested(false)
            contentItem: Text {
                text: "Từ chối"
                color: decline.enabled ? "#EF4444" : Theme.textTertiary
                font: Theme.labelLarge
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
            background: Rectangle {
                radius: 8
                color: "transparent"
                border.color: decline.enabled ? "#EF4444" : Theme.border
            }
        }
        Button {
            id: accept
            objectName: "inviteAccept"
            enabled: !tile.invitation.busy
            onClicked: tile.answerRequested(true)
            contentItem: Text {
                text: tile.invitation.isDirect ? "Đồng ý" : "Tham gia"
                textFormat: Text.PlainText
                color: "white"
                font: Theme.labelLarge
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
            background: Rectangle {
                radius: 8
                color: accept.enabled ? Theme.primary : Theme.textTertiary
            }
        }
    }
}
