import QtQuick
import Tessaly.App
import Tessaly.Widgets

// The small capsule over a comment's bubble: its most counted reactions and
// how many reacted; a tap lists who did.
Rectangle {
    id: pill

    required property var comment

    signal tapped()

    implicitWidth: row.implicitWidth + 10
    implicitHeight: 20
    radius: height / 2
    color: Theme.background
    border.color: Theme.border

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 2
        Repeater {
            model: pill.comment.pillSymbols
            delegate: CommentReactionSymbol {
                required property var modelData
                objectName: "pillSymbol"
                anchors.verticalCenter: parent.verticalCenter
                emoji: modelData.symbol
                heart: modelData.heart
            }
        }
        VeskaIcon {
            objectName: "pillThumb"
            visible: pill.comment.pillThumb
            anchors.verticalCenter: parent.verticalCenter
            name: "thumb_up"
            color: Theme.primary
            width: 12
            height: 12
        }
        Text {
            objectName: "pillCount"
            anchors.verticalCenter: parent.verticalCenter
            text: String(pill.comment.likesCount)
            textFormat: Text.PlainText
            color: Theme.textPrimary
            font.family: Theme.fontFamily
            font.pixelSize: 11
            font.weight: Font.Bold
        }
    }
    TapHandler {
        onTapped: pill.tapped()
    }
}
