import QtQuick
import Tessaly.App
import Tessaly.Widgets

// A post's poll: one row per option with its share as a bar behind it, the
// reader's choice marked; a tap votes or withdraws the vote.
Rectangle {
    id: block

    required property var poll

    signal voted(int index)

    implicitHeight: content.implicitHeight + 24
    radius: 12
    color: "transparent"
    border.color: Qt.alpha(Theme.primary, 0.25)

    Column {
        id: content
        x: 12
        y: 12
        width: parent.width - 24
        spacing: 8

        Row {
            spacing: 8
            width: parent.width
            VeskaIcon { width: 20; height: 20; name: "poll"; color: Theme.primary }
            Text {
                objectName: "pollQuestion"
                width: parent.width - 28
                text: block.poll.question ?? ""
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: Theme.textPrimary
                font.family: Theme.fontFamily
                font.pixelSize: 15
                font.bold: true
            }
        }
        Repeater {
            model: block.poll.options ?? []
            Rectangle {
                id: row
                required property var modelData
                required property int index
                objectName: "pollOption_" + index
                width: content.width
                height: Math.max(40, optionText.implicitHeight + 16)
                radius: 10
                color: "transparent"
                border.width: modelData.voted ? 1.5 : 1
                border.color: modelData.voted ? Theme.primary : "#D1D5DB"
                clip: true
                Rectangle {
                    objectName: "pollBar"
                    width: parent.width * row.modelData.share
                    height: parent.height
                    radius: parent.radius
                    color: Qt.alpha(Theme.primary, row.modelData.voted ? 0.22 : 0.10)
                }
                VeskaIcon {
                    id: mark
                    x: 10
                    anchors.verticalCenter: parent.verticalCenter
                    width: 20
                    height: 20
                    name: block.poll.allowMultiple ? (row.modelData.voted ? "check_box" : "check_box_outline")
                                                   : (row.modelData.voted ? "check_circle" : "radio_unchecked")
                    color: row.modelData.voted ? Theme.primary : Theme.textSecondary
                }
                Text {
                    id: optionText
                    anchors.left: mark.right
                    anchors.leftMargin: 8
                    anchors.right: result.left
                    anchors.rightMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    text: row.modelData.text
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: Theme.textPrimary
                    font.family: Theme.fontFamily
                    font.pixelSize: 14
                    font.weight: row.modelData.voted ? Font.Bold : Font.Medium
                }
                Text {
                    id: result
                    objectName: "pollResult_" + row.index
                    anchors.right: parent.right
                    anchors.rightMargin: 10
                    anchors.verticalCenter: parent.verticalCenter
                    text: row.modelData.result
                    textFormat: Text.PlainText
                    color: row.modelData.voted ? Theme.accentText : Theme.textSecondary
                    font.family: Theme.fontFamily
                    font.pixelSize: 13
                    font.weight: Font.DemiBold
                }
                TapHandler { onTapped: block.voted(row.index) }
            }
        }
        Text {
            objectName: "pollFooter"
            width: parent.width
            text: block.poll.footer ?? ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: Theme.textSecondary
            font.family: Theme.fontFamily
            font.pixelSize: 12
        }
    }
}
