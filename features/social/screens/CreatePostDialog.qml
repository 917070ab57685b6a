import QtQuick
import QtQuick.Controls
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Social

// The composer as a modal dialog over the screen that opened it: at most 620
// wide and 0.88 of the window high (380 to 820), rounded 18. A tap beside it
// or Escape asks the composer first; closing goes through the composer's
// guard. It makes itself and goes away through CreatePostOpener.
Popup {
    id: dialog
    objectName: "createPostDialog"

    // The composer's parameters.
    property var parameters: ({})
    // The screen that opened it: it shows the success message.
    property Item opener: null
    // Away while a full page goes over the composer: not closed for good.
    property bool away: false
    readonly property alias screen: screen

    // Closed for good.
    signal finished()

    parent: Overlay.overlay
    x: 0
    y: 0
    width: parent ? parent.width : 0
    height: parent ? parent.height : 0
    padding: 0
    modal: true
    dim: false
    focus: true
    closePolicy: Popup.NoAutoClose
    background: Rectangle { color: Qt.rgba(0, 0, 0, 0.45) }
    onClosed: {
        if (!away)
            dialog.finished()
    }

    contentItem: Item {
        focus: true
        Keys.onEscapePressed: screen.outsideClose()

        MouseArea {
            objectName: "createPostBarrier"
            anchors.fill: parent
            onClicked: screen.outsideClose()
        }
        Rectangle {
            id: frame
            objectName: "createPostDialogFrame"
            readonly property real maxHeight: Math.max(380, Math.min(820, dialog.height * 0.88))
            anchors.centerIn: parent
            width: Math.min(620, parent.width - 32)
            height: Math.min(maxHeight, screen.implicitHeight, parent.height - 40)
            radius: 18
            color: Theme.surface
            border.color: Theme.border
            clip: true
            // Taps on the composer stay on it.
            MouseArea { anchors.fill: parent }

            SnackBarHost {
                anchors.fill: parent
                CreatePostScreen {
                    id: screen
                    anchors.fill: parent
                    isDialog: true
                    opener: dialog.opener
                    initialAction: dialog.parameters.initialAction ?? ""
                    targetGroupRoomId: dialog.parameters.targetGroupRoomId ?? ""
                    targetGroupName: dialog.parameters.targetGroupName ?? ""
                    initialFiles: dialog.parameters.initialFiles ?? []
                    initialMentions: dialog.parameters.initialMentions ?? []
                    onCloseRequested: dialog.close()
                    onLeaving: {
                        dialog.away = true
                        dialog.close()
                    }
                    onReturned: {
                        dialog.away = false
                        dialog.open()
                    }
                }
            }
        }
    }
}
