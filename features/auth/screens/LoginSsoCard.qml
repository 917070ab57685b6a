import QtQuick
import QtQuick.Controls
import Tessaly.App
import Tessaly.Widgets

// A single sign-on button: icon badge, title and subtitle, a chevron.
AbstractButton {
    id: card

    property string iconName
    property string title
    property string subtitle
    property color startColor
    property color endColor
    property color borderColor: "transparent"

    implicitHeight: 76
    hoverEnabled: true

    background: Rectangle {
        radius: 16
        border.width: card.borderColor.a > 0 ? 1.5 : 0
        border.color: card.borderColor
        opacity: card.down ? 0.85 : 1
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: card.startColor }
            GradientStop { position: 1; color: card.endColor }
        }
    }

    contentItem: Item {
        Rectangle {
            id: badge
            anchors.left: parent.left
            anchors.leftMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            width: 44
            height: 44
            radius: 22
            color: Qt.rgba(1, 1, 1, 0.18)
            VeskaIcon {
                anchors.centerIn: parent
                width: 24
                height: 24
                name: card.iconName
                color: "white"
            }
        }

        Column {
            anchors.left: badge.right
            anchors.leftMargin: 14
            anchors.right: chevron.left
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            spacing: 3
            Text {
                objectName: card.objectName + "Title"
                width: parent.width
                text: card.title
                textFormat: Text.PlainText
                color: "white"
                elide: Text.ElideRight
                font.family: Theme.fontFamily
                font.pixelSize: 15
                font.weight: Font.DemiBold
            }
            Text {
                objectName: card.objectName + "Subtitle"
                width: parent.width
                text: card.subtitle
                textFormat: Text.PlainText
                color: Qt.rgba(1, 1, 1, 0.85)
                elide: Text.ElideRight
                font.family: Theme.fontFamily
                font.pixelSize: 12
            }
        }

        VeskaIcon {
            id: chevron
            anchors.right: parent.right
            anchors.rightMargin: 14
            anchors.verticalCenter: parent.verticalCenter
            width: 22
            height: 22
            name: "chevron_right"
            color: "white"
        }
    }
}
