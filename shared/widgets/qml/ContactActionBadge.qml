import QtQuick
import Tessaly.Widgets
import QtQuick.Controls

// A small tappable pill tinted with its colour, with an optional icon.
AbstractButton {
    id: badge

    property string iconName
    property string tooltip
    property color color
    property var tapAction: null

    hoverEnabled: true
    padding: 6
    leftPadding: 8
    rightPadding: 8
    PlainToolTip {
        visible: badge.hovered && badge.tooltip.length > 0
        text: badge.tooltip
    }
    Accessible.name: tooltip
    onClicked: if (tapAction) tapAction()

    background: Rectangle {
        radius: height / 2
        color: Qt.rgba(badge.color.r, badge.color.g, badge.color.b, badge.pressed ? 0.26 : 0.13)
    }
    contentItem: Row {
        spacing: 4
        VeskaIcon {
            visible: badge.iconName.length > 0
            anchors.verticalCenter: parent.verticalCenter
            width: 14
            height: 14
            name: badge.iconName
            color: badge.color
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: badge.text
            textFormat: Text.PlainText
            color: badge.color
            font.pixelSize: 12
            font.bold: true
        }
    }
}
