import QtQuick
import QtQuick.Controls
import Tessaly.App
import Tessaly.Widgets

// A button of the viewer's cards: filled in the primary colour, or outlined.
AbstractButton {
    id: button

    property string iconName
    property bool outlined: false

    implicitWidth: buttonRow.implicitWidth + 28
    implicitHeight: 38
    Accessible.name: text

    background: Rectangle {
        radius: 10
        color: button.outlined ? "transparent" : Theme.primary
        border.width: button.outlined ? 1 : 0
        border.color: Qt.rgba(1, 1, 1, 0.5)
        opacity: button.pressed ? 0.8 : 1
    }
    contentItem: Item {
        Row {
            id: buttonRow
            anchors.centerIn: parent
            spacing: 6
            VeskaIcon { width: 18; height: 18; name: button.iconName; color: "white"; anchors.verticalCenter: parent.verticalCenter }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: button.text
                textFormat: Text.PlainText
                font.family: Theme.fontFamily
                font.pixelSize: 13
                font.weight: Font.DemiBold
                color: "white"
            }
        }
    }
}
