import QtQuick
import Tessaly.App
import Tessaly.Widgets

// One row of a post's likes: the picture, the name in bold with a line under
// it, and the reaction at the right end (a heart drawn as the red icon).
Rectangle {
    id: row

    property string name
    property string avatarName: name
    property string subtitle
    property string avatarUrl
    property string reaction
    property bool heart: false

    signal tapped()

    implicitHeight: 64
    radius: 12
    color: Theme.surface
    border.color: Theme.border

    TapHandler { onTapped: row.tapped() }

    VeskaAvatar {
        id: avatar
        anchors.left: parent.left
        anchors.leftMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        size: 44
        avatarUrl: row.avatarUrl
        name: row.avatarName
    }
    Column {
        anchors.left: avatar.right
        anchors.leftMargin: 12
        anchors.right: mark.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2
        Text {
            objectName: "likeRowName"
            width: parent.width
            text: row.name
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: Theme.textPrimary
            font.family: Theme.fontFamily
            font.pixelSize: 15
            font.weight: Font.Bold
        }
        Text {
            objectName: "likeRowSubtitle"
            visible: row.subtitle !== ""
            width: parent.width
            text: row.subtitle
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: Theme.textSecondary
            font.family: Theme.fontFamily
            font.pixelSize: 12
        }
    }
    Item {
        id: mark
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        width: 26
        height: 26
        VeskaIcon {
            objectName: "likeRowHeart"
            visible: row.heart
            anchors.fill: parent
            name: "favorite"
            color: "#EF4444"
        }
        Text {
            objectName: "likeRowReaction"
            visible: !row.heart
            anchors.centerIn: parent
            // Any text a peer reacted with, cut to the mark's width.
            width: Math.min(implicitWidth, parent.width)
            text: row.reaction
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            color: Theme.textPrimary
            font.family: Theme.emojiFontFamily
            font.pixelSize: 20
        }
    }
}
