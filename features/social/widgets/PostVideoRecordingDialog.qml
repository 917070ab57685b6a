import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets

// Shown while the camera records the post's video: "Dừng quay" ends it.
Dialog {
    id: dialog
    objectName: "postVideoRecording"

    required property var texts

    signal stopRequested()

    palette.button: Theme.surface
    palette.buttonText: Theme.textPrimary
    parent: Overlay.overlay
    modal: true
    width: parent ? Math.min(parent.width - 32, 360) : 0
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? (parent.height - height) / 2 : 0
    closePolicy: Popup.NoAutoClose
    background: Rectangle { color: Theme.surface; radius: 18 }

    contentItem: RowLayout {
        spacing: 12
        Rectangle { implicitWidth: 12; implicitHeight: 12; radius: 6; color: "#EF4444" }
        Text {
            Layout.fillWidth: true
            text: dialog.texts.recordingVideo
            textFormat: Text.PlainText
            color: Theme.textPrimary
            font.family: Theme.fontFamily
            font.pixelSize: 15
        }
        FilledButton {
            objectName: "postVideoStop"
            text: dialog.texts.stopRecording
            fill: "#EF4444"
            onClicked: dialog.stopRequested()
        }
    }
}
