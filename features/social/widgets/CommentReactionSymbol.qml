import QtQuick
import Tessaly.App
import Tessaly.Widgets

// One reaction drawn as the pickers and pills draw it: the red heart for love
// and any heart emoji, the emoji as text otherwise.
Item {
    id: symbol

    property string emoji
    property bool heart: false
    property real size: 11

    // A reaction is any text a peer chose: a long one is cut to a few glyphs' width.
    readonly property real maximumWidth: size * 4

    implicitWidth: heart ? size + 2 : Math.min(glyph.implicitWidth, maximumWidth)
    implicitHeight: heart ? size + 2 : glyph.implicitHeight

    VeskaIcon {
        objectName: "reactionHeart"
        visible: symbol.heart
        anchors.centerIn: parent
        name: "favorite"
        color: "#EF4444"
        width: symbol.size + 2
        height: symbol.size + 2
    }
    Text {
        id: glyph
        objectName: "reactionEmoji"
        visible: !symbol.heart
        anchors.centerIn: parent
        width: Math.min(implicitWidth, symbol.maximumWidth)
        text: symbol.emoji
        textFormat: Text.PlainText
        elide: Text.ElideRight
        maximumLineCount: 1
        font.family: Theme.emojiFontFamily
        font.pixelSize: symbol.size
    }
}
