import QtQuick
import Tessaly.Widgets

// The app icon on a white rounded tile.
Row {
    id: logo

    property real size: 72
    property string source: ":/assets/images/app_icon.png"

    Item {
        width: logo.size
        height: logo.size
        SoftShadow {
            anchors.fill: parent
            radius: tile.radius
            color: Qt.rgba(0, 0, 0, 0.08)
            offsetY: 3
            blur: 10
        }
        Rectangle {
            id: tile
            anchors.fill: parent
            radius: 0.22 * logo.size
            color: "white"
            ClippedImage {
                objectName: "logoImage"
                anchors.fill: parent
                anchors.margins: 0.08 * logo.size
                radius: 0.16 * logo.size
                source: logo.source
                fallbackSource: ":/assets/images/logo.png"
            }
        }
    }
}
