import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Chat
import Tessaly.Home

// One thread of the pane's list: the root's sender with the thread's date,
// the "Mới" badge that marks it read, the root's preview, and the reply
// count with the latest reply.
Rectangle {
    id: row
    required property var modelData
    required property int index
    required property PaneThreads threads

    objectName: "paneThreadRow_" + index
    implicitHeight: column.implicitHeight + 20
    color: hover.hovered ? (Theme.isDark ? Qt.rgba(1, 1, 1, 0.04) : Qt.rgba(0, 0, 0, 0.025)) : "transparent"

    HoverHandler { id: hover }
    TapHandler { onTapped: row.threads.openThread(row.modelData.rootEventId) }

    RowLayout {
        x: 12
        y: 10
        width: parent.width - 24
        spacing: 10
        VeskaAvatar {
            Layout.alignment: Qt.AlignTop
            size: 32
            name: row.modelData.rootSenderName
            avatarUrl: row.modelData.rootSenderAvatarUrl
            isInactive: row.modelData.isSenderInactive
            opacity: row.modelData.isSenderInactive ? 0.45 : 1
        }
        ColumnLayout {
            id: column
            Layout.fillWidth: true
            spacing: 4
            RowLayout {
                Layout.fillWidth: true
                spacing: 6
                Text {
                    objectName: "paneThreadSender"
                    Layout.fillWidth: true
                    text: row.modelData.rootSenderName
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font.family: Theme.fontFamily
                    font.pixelSize: 13
                    font.bold: true
                    font.strikeout: row.modelData.isSenderInactive
                    color: row.modelData.isSenderInactive ? Theme.textTertiary
                                                          : row.threads.userColor(row.modelData.rootSenderName, Theme.primary)
                }
                SenderAccountStatusBadge { label: row.modelData.senderStatus }
                Rectangle {
                    objectName: "paneThreadNewBadge"
                    visible: row.modelData.isUnread
                    implicitWidth: newRow.implicitWidth + 10
                    implicitHeight: 18
                    radius: 9
                    color: Theme.primary
                    Row {
                        id: newRow
                        anchors.centerIn: parent
                        spacing: 2
                        VeskaIcon { name: "done_all"; width: 12; height: 12; color: "white"; anchors.verticalCenter: parent.verticalCenter }
                        Text { text: "Mới"; color: "white"; font.pixelSize: 10; font.bold: true; font.family: Theme.fontFamily }
                    }
                    HoverHandler { id: badgeHover }
                    ToolTip.visible: badgeHover.hovered
                    ToolTip.text: "Bấm để đánh dấu luồng này đã đọc"
                    TapHandler { onTapped: row.threads.list.markThreadRead(row.modelData.rootEventId) }
                }
                Text { objectName: "paneThreadTime"; text: row.modelData.timeText; textFormat: Text.PlainText; font: Theme.labelSmall; color: Theme.textSecondary }
            }
            Text {
                objectName: "paneThreadPreview"
                Layout.fillWidth: true
                text: row.modelData.rootPreview
                textFormat: Text.PlainText
                maximumLineCount: 2
                wrapMode: Text.Wrap
                elide: Text.ElideRight
                font: Theme.bodyMedium
                color: Theme.textPrimary
            }
            RowLayout {
                Layout.fillWidth: true
                spacing: 6
                VeskaIcon { name: "chat_bubble_outline"; width: 14; height: 14; color: Theme.primary }
                Text { objectName: "paneThreadReplyCount"; text: row.modelData.replyCount; textFormat: Text.PlainText; font: Theme.labelSmall; color: Theme.primary }
                VeskaAvatar { size: 16; name: row.modelData.latestSenderName; avatarUrl: row.modelData.latestSenderAvatar }
                Text {
                    objectName: "paneThreadLatest"
                    Layout.fillWidth: true
                    text: row.modelData.latestPreview
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font: Theme.bodySmall
                    color: Theme.textSecondary
                }
            }
        }
    }
}
