import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Chat

// One thread of the thread list: the root's sender and time, its preview,
// the reply count, the unread chip, the latest reply and participation.
Rectangle {
    id: card
    required property var modelData
    required property int index

    signal opened(string rootEventId)
    signal markReadRequested(string rootEventId)

    objectName: "threadListCard_" + index
    implicitHeight: column.implicitHeight + 20
    radius: 12
    color: Theme.surface
    border.color: modelData.isUnread ? Theme.primary : Theme.border

    TapHandler { onTapped: card.opened(card.modelData.rootEventId) }

    ColumnLayout {
        id: column
        x: 10
        y: 10
        width: parent.width - 20
        spacing: 6
        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            VeskaAvatar { size: 28; name: card.modelData.rootSenderName; avatarUrl: card.modelData.rootSenderAvatarUrl }
            Text {
                objectName: "threadListSender"
                Layout.fillWidth: true
                text: card.modelData.rootSenderName
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.family: Theme.fontFamily
                font.pixelSize: 14
                font.bold: true
                color: Theme.textPrimary
            }
            SenderAccountStatusBadge { label: card.modelData.senderStatus }
            Text { objectName: "threadListTime"; text: card.modelData.timeText; textFormat: Text.PlainText; font: Theme.bodySmall; color: Theme.textSecondary }
        }
        Text {
            objectName: "threadListPreview"
            Layout.fillWidth: true
            text: card.modelData.rootPreview
            textFormat: Text.PlainText
            maximumLineCount: 2
            wrapMode: Text.Wrap
            elide: Text.ElideRight
            font: Theme.bodyMedium
            color: Theme.textPrimary
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            PollChip { objectName: "threadListReplies"; icon: "forum"; text: card.modelData.replyCount + " phản hồi"; tint: Theme.primary }
            Rectangle {
                objectName: "threadListNew"
                visible: card.modelData.isUnread
                implicitWidth: newRow.implicitWidth + 12
                implicitHeight: 22
                radius: 11
                color: Theme.primary
                Row {
                    id: newRow
                    anchors.centerIn: parent
                    spacing: 4
                    VeskaIcon { anchors.verticalCenter: parent.verticalCenter; name: "done_all"; width: 12; height: 12; color: "white" }
                    Text { anchors.verticalCenter: parent.verticalCenter; text: "Mới"; color: "white"; font.pixelSize: 11; font.bold: true }
                }
                HoverHandler { id: newHover }
                ToolTip.visible: newHover.hovered
                ToolTip.text: "Chạm để đánh dấu luồng này đã đọc"
                TapHandler { onTapped: card.markReadRequested(card.modelData.rootEventId) }
            }
            Text {
                objectName: "threadListLatest"
                visible: text !== ""
                Layout.fillWidth: true
                text: card.modelData.latestPreview
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font: Theme.bodySmall
                color: Theme.textSecondary
            }
            Item { visible: card.modelData.latestPreview === ""; Layout.fillWidth: true; implicitHeight: 1 }
            VeskaIcon { visible: card.modelData.participated; name: "check_circle"; width: 16; height: 16; color: Theme.primary }
        }
    }
}
