import QtQuick
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Chat

// The thread's root at the top of the thread view: sender, time, the
// "Khởi tạo luồng" chip, the picture or text and all its reactions.
Rectangle {
    id: card
    objectName: "threadRootCard"

    property var message: ({})
    property string roomId

    signal longPressed()
    signal reactionToggled(string key)
    signal profileRequested(string userId, string name, string avatar)

    implicitHeight: column.implicitHeight + 24
    radius: 14
    color: Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, Theme.isDark ? 0.12 : 0.06)
    border.color: Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, 0.25)

    ColumnLayout {
        id: column
        x: 12
        y: 12
        width: parent.width - 24
        spacing: 12
        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            VeskaAvatar {
                size: 34
                name: card.message.senderName || ""
                avatarUrl: card.message.senderAvatar || ""
                TapHandler { onTapped: card.profileRequested(card.message.senderId, card.message.senderName, card.message.senderAvatar) }
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 0
                Row {
                    spacing: 6
                    Text {
                        objectName: "threadRootSender"
                        text: card.message.senderName || ""
                        textFormat: Text.PlainText
                        font.family: Theme.fontFamily
                        font.pixelSize: 14
                        font.bold: true
                        color: Theme.textPrimary
                    }
                    SenderAccountStatusBadge { label: card.message.senderStatus || "" }
                }
                Text {
                    objectName: "threadRootTime"
                    text: card.message.timeText || ""
                    textFormat: Text.PlainText
                    font: Theme.bodySmall
                    color: Theme.textSecondary
                }
            }
            PollChip { text: "Khởi tạo luồng"; tint: Theme.primary }
        }
        Loader {
            active: card.message.isImage === true
            visible: active
            sourceComponent: MatrixImageWidget {
                roomId: card.roomId
                eventId: card.message.eventId || ""
                maxWidth: 300
                maxHeight: 240
                borderRadius: 8
            }
        }
        VeskaMentionText {
            objectName: "threadRootText"
            visible: text !== ""
            Layout.fillWidth: true
            text: card.message.text || ""
            roomId: card.roomId
        }
        Flow {
            visible: (card.message.reactions || []).length > 0
            Layout.fillWidth: true
            spacing: 6
            Repeater {
                model: card.message.reactions || []
                delegate: Rectangle {
                    required property var modelData
                    objectName: "threadRootReaction"
                    width: label.implicitWidth + 14
                    height: 24
                    radius: 12
                    color: modelData.mine ? Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, 0.15) : "transparent"
                    border.color: modelData.mine ? Theme.primary : Theme.border
                    Text { id: label; anchors.centerIn: parent; text: modelData.label; textFormat: Text.PlainText; font.pixelSize: 12; color: Theme.textPrimary }
                    TapHandler { onTapped: card.reactionToggled(modelData.key) }
                }
            }
        }
    }
    TapHandler { onLongPressed: card.longPressed() }
}
