import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App

// One log entry: its level badge, tag, time, message and details.
Rectangle {
    id: card

    required property var entry
    readonly property bool isError: entry.level === "ERROR"
    readonly property color badge: ({
        DEBUG: Theme.textSecondary, INFO: Theme.success, WARN: Theme.warning, ERROR: Theme.error, HTTP: Theme.info
    })[entry.level] || Theme.accentText

    implicitHeight: body.implicitHeight + 20
    radius: 10
    color: Theme.surface
    border.width: 1
    border.color: isError ? "#EF4444" : entry.level === "WARN" ? "#F59E0B" : Theme.border

    ColumnLayout {
        id: body
        x: 12
        y: 10
        width: parent.width - 24
        spacing: 6

        RowLayout {
            Layout.fillWidth: true
            spacing: 6
            Rectangle {
                implicitWidth: levelText.implicitWidth + 12
                implicitHeight: levelText.implicitHeight + 4
                radius: 4
                color: Qt.alpha(card.badge, 0.15)
                Text {
                    id: levelText
                    objectName: "logEntryLevel"
                    anchors.centerIn: parent
                    text: card.entry.level
                    textFormat: Text.PlainText
                    color: card.badge
                    font.pixelSize: 11
                    font.bold: true
                }
            }
            Rectangle {
                implicitWidth: tagText.implicitWidth + 12
                implicitHeight: tagText.implicitHeight + 4
                radius: 4
                color: Qt.alpha(Theme.textSecondary, 0.12)
                Text {
                    id: tagText
                    objectName: "logEntryTag"
                    anchors.centerIn: parent
                    text: card.entry.tag
                    textFormat: Text.PlainText
                    color: Theme.textSecondary
                    font.pixelSize: 11
                }
            }
            Item { Layout.fillWidth: true }
            Text {
                objectName: "logEntryTime"
                text: card.entry.time
                textFormat: Text.PlainText
                color: Theme.textSecondary
                font.family: "monospace"
                font.pixelSize: 11
            }
        }

        TextEdit {
            objectName: "logEntryMessage"
            Layout.fillWidth: true
            text: card.entry.message
            textFormat: TextEdit.PlainText
            readOnly: true
            selectByMouse: true
            wrapMode: TextEdit.Wrap
            color: card.isError ? "#EF4444" : Theme.textPrimary
            font.family: "monospace"
            font.pixelSize: 12
            font.weight: card.isError ? Font.DemiBold : Font.Normal
        }

        Rectangle {
            visible: card.entry.details.length > 0
            Layout.fillWidth: true
            implicitHeight: detailsText.implicitHeight + 12
            radius: 6
            color: Qt.alpha(Theme.textSecondary, 0.08)
            TextEdit {
                id: detailsText
                objectName: "logEntryDetails"
                x: 8
                y: 6
                width: parent.width - 16
                text: card.entry.details
                textFormat: TextEdit.PlainText
                readOnly: true
                selectByMouse: true
                wrapMode: TextEdit.Wrap
                color: Theme.textSecondary
                font.family: "monospace"
                font.pixelSize: 11
            }
        }
    }
}
