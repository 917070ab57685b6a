import QtQuick
import QtQuick.Controls
import Tessaly.App
import Tessaly.Widgets

// A small glyph button of the composer with its tooltip; neutral grey unless given a colour.
ToolButton {
    id: button

    required property string glyph
    required property string tip
    property color tint: Theme.isDark ? "#94A3B8" : "#64748B"

    implicitWidth: 32
    implicitHeight: 32
    padding: 4
    contentItem: Text {
        text: button.glyph
        textFormat: Text.PlainText
        color: button.tint
        font.pixelSize: 20
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }
    HoverTip {
        shown: button.hovered
        text: button.tip
        delay: 400
    }
    Accessible.name: tip
}
