import QtQuick
import Tessaly.App
import Tessaly.Widgets

// A card's heading: an icon and a bold title, with an optional text button at its end.
Item {
    id: heading

    property string iconName
    property string text
    property string actionText
    property color accent: Theme.primary

    signal actionTriggered()

    implicitHeight: Math.max(title.implicitHeight, action.visible ? action.implicitHeight : 0)

    Row {
        anchors.verticalCenter: parent.verticalCenter
        spacing: 6
        VeskaIcon {
            visible: heading.iconName !== ""
            anchors.verticalCenter: parent.verticalCenter
            width: 18
            height: 18
            name: heading.iconName
            color: heading.accent
        }
        Text {
            id: title
            text: heading.text
            textFormat: Text.PlainText
            color: Theme.textPrimary
            font.pixelSize: 15
            font.bold: true
        }
    }
    WallButton {
        id: action
        objectName: "headingAction"
        visible: heading.actionText !== ""
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        implicitHeight: 30
        text: heading.actionText
        background: Item {}
        onClicked: heading.actionTriggered()
    }
}
