import QtQuick
import QtQuick.Controls
import Tessaly.Widgets

// The app's button in the style's look, its label as written ("&" included).
Button {
    id: control
    LiteralLabel { control: control }
}
