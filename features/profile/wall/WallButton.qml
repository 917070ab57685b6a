import QtQuick
import QtQuick.Controls
import Tessaly.App
import Tessaly.Widgets

// A rounded button of the wall: an icon and a label, filled or outlined.
AbstractButton {
    id: button

    property string iconName
    property color accent: Theme.primary
    property bool filled: false
    // A tinted ground with an outline in the accent colour.
    property bool tinted: false
    property real fontSize: 13

    implicitHeight: 38
    implicitWidth: row.implicitWidth + 28
    hoverEnabled: true

    background: Rectangle {
        radius: 10
        color: button.filled ? button.accent
             : button.tinted ? Qt.rgba(button.accent.r, button.accent.g, button.accent.b, 0.12)
             : button.hovered ? Qt.rgba(Theme.textPrimary.r, Theme.textPrimary.g, Theme.textPrimary.b, 0.06)
             : "transparent"
        border.width: button.filled ? 0 : 1
        border.color: button.tinted ? button.accent : Theme.border
    }
    contentItem: Item {
        implicitWidth: row.implicitWidth
        implicitHeight: row.implicitHeight
        Row {
            id: row
            anchors.centerIn: parent
            spacing: 6
            VeskaIcon {
                visible: button.iconName !== ""
                anchors.verticalCenter: parent.verticalCenter
                width: 18
                height: 18
                name: button.iconName
                color: button.filled ? "white" : button.accent
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: button.text
                textFormat: Text.PlainText
                color: button.filled ? "white" : button.tinted ? button.accent : Theme.textPrimary
                font.pixelSize: button.fontSize
                font.weight: Font.DemiBold
                elide: Text.ElideRight
            }
        }
    }
}
