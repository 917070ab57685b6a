import QtQuick
import Tessaly.Widgets

Rectangle {
    width: 44
    height: 44
    radius: 22
    color: "white"
}
