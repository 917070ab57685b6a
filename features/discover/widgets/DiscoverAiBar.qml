import QtQuick
import Tessaly.App
import Tessaly.Widgets

// The ask-AI bar: a hint only, it takes no input yet.
Rectangle {
    objectName: "discoverAiBar"
    property string hint

    height: 48
    radius: 24
    color: Theme.surface
    border.color: Theme.border

    VeskaIcon {
        id: sparkle
        anchors.left: parent.left
        anchors.leftMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        width: 20
        height: 20
        name: "auto_awesome"
        color: Theme.primary
    }
    Text {
        objectName: "discoverAiHint"
        anchors.left: sparkle.right
        anchors.leftMargin: 10
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        text: parent.hint
        textFormat: Text.PlainText
        elide: Text.ElideRight
        color: Theme.textSecondary
        font.family: Theme.fontFamily
        font.pixelSize: 15
    }
}
