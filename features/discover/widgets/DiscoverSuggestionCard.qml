import QtQuick
import Tessaly.App
import Tessaly.Widgets

// A suggested service: sample content, no taps.
Rectangle {
    id: card
    property string icon
    property string title
    property string tag

    width: 180
    height: 110
    radius: 14
    color: Theme.surface
    border.color: Theme.border

    Rectangle {
        id: badge
        x: 12
        y: 12
        width: 36
        height: 36
        radius: 10
        color: Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, 0.12)
        VeskaIcon {
            anchors.centerIn: parent
            width: 20
            height: 20
            name: card.icon
            color: Theme.primary
        }
    }
    Column {
        anchors.left: badge.right
        anchors.leftMargin: 10
        anchors.right: parent.right
        anchors.rightMargin: 10
        anchors.verticalCenter: badge.verticalCenter
        Text {
            width: parent.width
            text: card.title
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: Theme.textPrimary
            font.family: Theme.fontFamily
            font.pixelSize: 14
            font.weight: Font.Bold
        }
        Text {
            text: "100K+"
            textFormat: Text.PlainText
            color: Theme.textSecondary
            font.family: Theme.fontFamily
            font.pixelSize: 12
        }
    }
    Rectangle {
        x: 12
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 12
        width: tagText.implicitWidth + 16
        height: 24
        radius: 12
        color: Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, 0.12)
        Text {
            id: tagText
            anchors.centerIn: parent
            text: card.tag
            textFormat: Text.PlainText
            color: Theme.accentText
            font.family: Theme.fontFamily
            font.pixelSize: 12
            font.weight: Font.DemiBold
        }
    }
}
