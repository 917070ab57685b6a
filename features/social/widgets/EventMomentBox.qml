import QtQuick
import Tessaly.App
import Tessaly.Widgets

// One box of the event page's start or end: an icon and the day or time; a
// tap opens its picker.
Rectangle {
    id: box

    property string iconName
    property string text

    signal tapped()

    implicitHeight: 48
    radius: 10
    color: Theme.surface
    border.color: Theme.border

    Row {
        anchors.fill: parent
        anchors.leftMargin: 12
        spacing: 8
        VeskaIcon {
            anchors.verticalCenter: parent.verticalCenter
            width: 20
            height: 20
            name: box.iconName
            color: Theme.primary
        }
        Text {
            objectName: "momentText"
            anchors.verticalCenter: parent.verticalCenter
            text: box.text
            textFormat: Text.PlainText
            color: Theme.textPrimary
            font.family: Theme.fontFamily
            font.pixelSize: 14
            font.weight: Font.DemiBold
        }
    }
    TapHandler { onTapped: box.tapped() }
}
