import QtQuick
import QtQuick.Controls
import Tessaly.App
import Tessaly.Widgets

// A round action under the QR card: a tinted disc with its icon above a label.
AbstractButton {
    id: action

    property string iconName
    property string label
    signal activated()

    Accessible.name: label
    onClicked: action.activated()

    contentItem: Column {
        spacing: 8
        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 56
            height: 56
            radius: 28
            color: Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, action.down ? 0.2 : 0.12)
            VeskaIcon {
                anchors.centerIn: parent
                width: 24
                height: 24
                name: action.iconName
                color: Theme.primary
            }
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: action.label
            textFormat: Text.PlainText
            color: Theme.textPrimary
            font.family: Theme.fontFamily
            font.pixelSize: 13
            font.weight: Font.Medium
        }
    }
}
