import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Chat

// A poll of the room archive: its state, question, first options with their
// shares and the way back to the poll card where the user votes.
Rectangle {
    id: card

    // The archive's poll row.
    property var poll

    signal jumpRequested()

    implicitHeight: column.implicitHeight + 20
    radius: 10
    color: Theme.surface
    border.color: Theme.border

    ColumnLayout {
        id: column
        x: 10
        y: 10
        width: parent.width - 20
        spacing: 6
        RowLayout {
            Layout.fillWidth: true
            Rectangle {
                radius: 8
                implicitWidth: status.implicitWidth + 12
                implicitHeight: status.implicitHeight + 6
                color: card.poll.closed ? Theme.border : Qt.rgba(0.15, 0.39, 0.92, 0.14)
                Text {
                    id: status
                    objectName: "archivePollStatus"
                    anchors.centerIn: parent
                    text: card.poll.closed ? "🔒 Đã kết thúc" : "🗳 Đang bình chọn"
                    textFormat: Text.PlainText
                    color: card.poll.closed ? Theme.textSecondary : "#2563EB"
                    font: Theme.labelSmall
                }
            }
            Item { Layout.fillWidth: true }
            Text { text: card.poll.detail; textFormat: Text.PlainText; color: Theme.textSecondary; font: Theme.bodySmall }
        }
        Text {
            Layout.fillWidth: true
            text: card.poll.question
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: Theme.textPrimary
            font: Theme.titleSmall
        }
        Repeater {
            model: card.poll.options
            delegate: ColumnLayout {
                required property var modelData
                required property int index
                objectName: "archivePollOption_" + index
                Layout.fillWidth: true
                spacing: 2
                Text {
                    objectName: "archivePollOptionText"
                    Layout.fillWidth: true
                    text: modelData.text + "   " + modelData.votes + " phiếu (" + modelData.percent + "%)"
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: Theme.textPrimary
                    font: Theme.bodySmall
                }
                Rectangle {
                    Layout.fillWidth: true
                    implicitHeight: 4
                    radius: 2
                    color: Theme.border
                    Rectangle {
                        width: parent.width * modelData.percent / 100
                        height: parent.height
                        radius: 2
                        color: Theme.primary
                    }
                }
            }
        }
        Text {
            objectName: "archivePollMore"
            visible: card.poll.moreOptions > 0
            text: "+ " + card.poll.moreOptions + " lựa chọn khác..."
            textFormat: Text.PlainText
            font.italic: true
            font.family: Theme.fontFamily
            font.pixelSize: 12
            color: Theme.textSecondary
        }
        RowLayout {
            Layout.fillWidth: true
            Text {
                objectName: "archivePollTotal"
                Layout.fillWidth: true
                text: "Tổng số: " + card.poll.totalVotes + " lượt bình chọn"
                textFormat: Text.PlainText
                color: Theme.textSecondary
                font: Theme.bodySmall
            }
            MessageDialogButton {
                text: "Xem & Biểu quyết"
                onClicked: card.jumpRequested()
            }
        }
    }
}
