import QtQuick
import QtQuick.Controls
import Tessaly.App
import Tessaly.Widgets

// A small rounded chip with an optional icon; taps only where it has an action.
AbstractButton {
    id: chip

    property string iconName
    property color accent: Theme.primary

    implicitHeight: 28
    implicitWidth: row.implicitWidth + 20
    background: Rectangle {
        radius: 14
        color: Qt.rgba(chip.accent.r, chip.accent.g, chip.accent.b, 0.12)
    }
    contentItem: Item {
        Row {
            id: row
            anchors.centerIn: parent
            spacing: 4
            VeskaIcon {
                visible: chip.iconName !== ""
                anchors.verticalCenter: parent.verticalCenter
                width: 14
                height: 14
                name: chip.iconName
                color: chip.accent
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, chip.parent ? chip.parent.width - 40 : implicitWidth)
                text: chip.text
                textFormat: Text.PlainText
                color: chip.accent
                font.pixelSize: 12
                font.weight: Font.DemiBold
                elide: Text.ElideRight
            }
        }
    }
}
