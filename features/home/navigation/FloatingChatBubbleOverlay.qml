import QtQuick
import Tessaly.Widgets
import Tessaly.App
import Tessaly.Home

// The draggable chat head above the routed content it wraps.
Item {
    id: overlay
    objectName: "floatingChatBubbleOverlay"

    default property alias content: holder.data
    // The window's safe-area insets; none on the desktop.
    property real topInset: 0
    property real bottomInset: 0

    Item {
        id: holder
        anchors.fill: parent
    }

    FloatingChatBubbleController {
        id: controller
        onSnapRequested: (x, y) => {
            snapX.to = x
            snapY.to = y
            snap.restart()
        }
        onNavigate: (location, push) => {
            if (push)
                AppRouter.push(location)
            else
                AppRouter.go(location)
        }
    }

    ParallelAnimation {
        id: snap
        NumberAnimation { id: snapX; target: controller; property: "posX"; duration: 260; easing.type: Easing.OutBack }
        NumberAnimation { id: snapY; target: controller; property: "posY"; duration: 260; easing.type: Easing.OutBack }
    }

    Rectangle {
        id: target
        objectName: "chatHeadDismissTarget"
        visible: controller.dragging && controller.hasBubble
        width: controller.nearTarget ? 64 : 52
        height: width
        radius: width / 2
        x: (overlay.width - width) / 2
        y: overlay.height - overlay.bottomInset - 24 - height
        color: controller.nearTarget ? "#EF4444" : Qt.rgba(0, 0, 0, 0.65)
        border.width: 2
        border.color: "white"
        Behavior on width { NumberAnimation { duration: 150 } }
        Behavior on color { ColorAnimation { duration: 150 } }
        VeskaIcon { anchors.centerIn: parent; width: 24; height: 24; name: "close"; color: "white" }
    }

    Item {
        id: head
        objectName: "chatHead"
        visible: controller.chatHeadsEnabled && controller.hasBubble
        x: controller.posX
        y: controller.posY
        width: 60
        height: 60

        SoftShadow { anchors.fill: face; radius: 29 }
        Rectangle {
            id: face
            anchors.centerIn: parent
            width: 58
            height: 58
            radius: 29
            color: Theme.surface
            border.width: 2.5
            border.color: Theme.primary
            VeskaAvatar {
                anchors.centerIn: parent
                size: 53
                avatarUrl: controller.avatarUrl
                name: controller.title
            }
        }
        Rectangle {
            objectName: "chatHeadBadge"
            anchors.right: parent.right
            anchors.top: parent.top
            width: Math.max(20, badgeText.implicitWidth + 8)
            height: 20
            radius: 10
            color: "#EF4444"
            border.width: 1.5
            border.color: "white"
            Text {
                id: badgeText
                objectName: "chatHeadBadgeText"
                anchors.centerIn: parent
                text: controller.countText
                textFormat: Text.PlainText
                color: "white"
                font.bold: true
                font.pixelSize: 10
            }
        }

        MouseArea {
            id: area
            objectName: "chatHeadArea"
            anchors.fill: parent
            property point last
            property bool moved: false
            preventStealing: true
            onPressed: mouse => {
                last = mapToItem(overlay, mouse.x, mouse.y)
                moved = false
            }
            onPositionChanged: mouse => {
                const point = mapToItem(overlay, mouse.x, mouse.y)
                if (!moved) {
                    if (Math.abs(point.x - last.x) < 4 && Math.abs(point.y - last.y) < 4)
                        return
                    moved = true
                    snap.stop()
                    controller.dragStarted()
                }
                controller.dragUpdated(point.x - last.x, point.y - last.y, overlay.width, overlay.height,
                                       overlay.bottomInset)
                last = point
            }
            onReleased: {
                if (moved)
                    controller.dragEnded(overlay.width, overlay.height, overlay.topInset, overlay.bottomInset)
            }
            onCanceled: {
                if (moved)
                    controller.dragCancelled()
                moved = false
            }
            onClicked: {
                if (!moved)
                    controller.tapped(overlay.width, overlay.height)
            }
        }
    }
}
