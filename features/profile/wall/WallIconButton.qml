import QtQuick
import QtQuick.Controls
import Tessaly.App
import Tessaly.Widgets

// A square icon button with its tip.
AbstractButton {
    id: button

    property string iconName
    property color accent: Theme.textPrimary
    property string tip
    property real size: 42
    // A translucent dark round badge, for buttons over the cover.
    property bool overPicture: false

    implicitWidth: size
    implicitHeight: size
    hoverEnabled: true

    background: Rectangle {
        radius: button.overPicture ? width / 2 : 10
        color: button.overPicture ? Qt.rgba(0, 0, 0, 0.45) : Qt.rgba(button.accent.r, button.accent.g, button.accent.b, 0.12)
    }
    contentItem: Item {
        VeskaIcon {
            anchors.centerIn: parent
            width: button.size * 0.5
            height: width
            name: button.iconName
            color: button.overPicture ? "white" : button.accent
        }
    }
    PlainToolTip {
        visible: button.tip !== "" && button.hovered
        text: button.tip
    }
}
