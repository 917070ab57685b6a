import QtQuick
import QtQuick.Controls
import Tessaly.App
import Tessaly.Chat

// The voice recorder as a bottom sheet of the room screen. The panel lives
// only while the sheet is open, so closing it discards a running recording.
Popup {
    id: sheet
    objectName: "voiceRecorderSheet"

    property string roomId
    readonly property var panel: body.item

    // After the sheet closed: the user would rather send an audio file.
    signal pickFileRequested()

    parent: Overlay.overlay
    modal: true
    focus: true
    x: 0
    y: parent ? parent.height - height : 0
    width: parent ? parent.width : 0
    height: body.item ? body.item.implicitHeight : 0
    padding: 0
    // A send under way cannot be dismissed.
    closePolicy: body.item && body.item.controller.sending ? Popup.NoAutoClose
                                                           : Popup.CloseOnEscape | Popup.CloseOnPressOutside
    background: Rectangle {
        color: Theme.surface
        radius: 16
        Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 16; color: parent.color }
    }

    contentItem: Loader {
        id: body
        active: sheet.opened || sheet.visible
        sourceComponent: VoiceRecorderPanel {
            roomId: sheet.roomId
            showPickFileButton: true
            onCloseRequested: sheet.close()
            onPickFileRequested: sheet.pickFileRequested()
        }
    }
}
