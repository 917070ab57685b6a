import QtQuick
import QtQuick.Controls
import Tessaly.Widgets

// The app's menu entry in the style's look, its label as written ("&" included).
MenuItem {
    id: control
    LiteralLabel { control: control }
}
