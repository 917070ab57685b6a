import QtQuick
import Tessaly.Widgets

// A plain white box standing in for content while it loads; as wide as its
// parent unless given a width.
Rectangle {
    width: parent ? parent.width : 0
    color: "white"
}
