import QtQuick
import Tessaly.App
import Tessaly.Widgets

// A card of a strip: the avatar and up to three lines, each cut to one line.
Rectangle {
    id: card

    property string avatarUrl
    property string name
    property var lines: []
    signal opened()

    radius: 12
    color: Theme.surface
    border.color: Theme.border

    VeskaAvatar {
        id: avatar
        anchors.left: parent.left
        anchors.leftMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        size: 40
        avatarUrl: card.avatarUrl
        name: card.name
    }
    Column {
        anchors.left: avatar.right
        anchors.leftMargin: 10
        anchors.right: parent.right
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2
        Repeater {
            model: card.lines
            Text {
                required property string modelData
                required property int index
                objectName: "stripLine_" + index
                width: parent.width
                text: modelData
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                color: index === 0 ? Theme.textPrimary : Theme.textSecondary
                font.family: Theme.fontFamily
                font.pixelSize: index === 0 ? 13 : 11
                font.weight: index === 0 ? Font.DemiBold : Font.Normal
            }
        }
    }
    TapHandler { onTapped: card.opened() }
}
