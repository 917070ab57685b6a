import QtQuick
import Tessaly.Widgets

// The outline of a feed post while the feed loads.
Column {
    id: skeleton

    width: parent ? parent.width : 0
    spacing: 12

    Row {
        width: skeleton.width
        spacing: 12
        ShimmerCircle { id: avatar }
        Column {
            width: skeleton.width - avatar.width - corner.width - 24
            anchors.verticalCenter: parent.verticalCenter
            spacing: 6
            ShimmerBox { width: 120; height: 12; radius: 4 }
            ShimmerBox { width: 80; height: 10; radius: 4 }
        }
        ShimmerBox { id: corner; width: 24; height: 24; radius: 6; anchors.verticalCenter: parent.verticalCenter }
    }

    Column {
        width: skeleton.width
        spacing: 8
        ShimmerBox { height: 14; radius: 4 }
        // 0.7 of the post, not of the window: a desktop feed is narrower than its window.
        ShimmerBox { objectName: "skeletonShortBar"; width: 0.7 * skeleton.width; height: 14; radius: 4 }
    }

    ShimmerBox { height: 200; radius: 8 }

    Row {
        width: skeleton.width
        Repeater {
            model: 4
            Item {
                width: skeleton.width / 4
                height: 20
                Row {
                    anchors.centerIn: parent
                    spacing: 6
                    ShimmerBox { width: 20; height: 20; radius: 6 }
                    ShimmerBox { width: 36; height: 10; radius: 4; anchors.verticalCenter: parent.verticalCenter }
                }
            }
        }
    }
}
