import QtQuick
import QtQuick.Controls
import Tessaly.Widgets

// The round play button over a film's poster.
AbstractButton {
    id: button

    property int diameter: 52

    implicitWidth: diameter
    implicitHeight: diameter
    Accessible.name: "Phát video"

    background: Rectangle {
        radius: width / 2
        color: Qt.rgba(0, 0, 0, 0.5)
        border.width: 2
        border.color: "white"
    }
    contentItem: Item {
        VeskaIcon { anchors.centerIn: parent; width: button.diameter * 0.6; height: width; name: "movie_play"; color: "white" }
    }
}
