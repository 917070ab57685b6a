import QtQuick
import QtQuick.Controls
import Tessaly.App
import Tessaly.Widgets

// A round glyph button with its tooltip.
ToolButton {
    id: button

    required property string glyph
    property string tip
    property color tint: Theme.textSecondary
    property real glyphSize: 22

    implicitWidth: 40
    implicitHeight: 40
    contentItem: Item {
        VeskaIcon {
            anchors.centerIn: parent
            width: button.glyphSize
            height: button.glyphSize
            name: button.glyph
            color: button.tint
        }
    }
    PlainToolTip {
        visible: button.hovered && button.tip.length > 0
        text: button.tip
        delay: 400
    }
    Accessible.name: tip
}
