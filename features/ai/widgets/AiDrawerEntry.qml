import QtQuick
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets

// One entry of the session drawer: a glyph and its label as plain text.
Rectangle {
    id: entry

    required property string glyph
    required property string label
    property color tint: Theme.textPrimary
    property bool filled: false
    signal clicked()

    implicitHeight: 44
    radius: 10
    color: filled ? Theme.primary : hover.hovered ? Theme.accentSurface : "transparent"

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 14
        anchors.rightMargin: 14
        spacing: 10
        VeskaIcon { width: 20; height: 20; name: entry.glyph; color: entry.filled ? "white" : entry.tint }
        Text {
            objectName: "aiDrawerEntryLabel"
            Layout.fillWidth: true
            text: entry.label
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: entry.filled ? "white" : entry.tint
            font.family: Theme.fontFamily
            font.pixelSize: 14
            font.bold: entry.filled
        }
    }
    HoverHandler { id: hover }
    TapHandler { onTapped: entry.clicked() }
}
