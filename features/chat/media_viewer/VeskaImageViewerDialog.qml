import QtQuick
import QtQuick.Controls
import QtQuick.Window
import Tessaly.App
import Tessaly.Chat
import Tessaly.Widgets

// One picture over the whole window: zoom by buttons, keys, wheel and
// gestures, rotate, reset, save, copy and share. The picture is the event's,
// decrypted in memory; a web address is never fetched for it.
Popup {
    id: dialog
    objectName: "imageViewerDialog"

    property string eventId
    property string roomId
    property string fileName
    property string imageUrl
    property int quarterTurns: 0

    readonly property alias zoom: zoomArea.zoom

    function rotate() { quarterTurns = (quarterTurns + 1) % 4 }
    function resetZoomAndRotation() {
        quarterTurns = 0
        zoomArea.zoom.reset()
    }

    parent: Overlay.overlay
    x: 0
    y: 0
    width: parent ? parent.width : 0
    height: parent ? parent.height : 0
    padding: 0
    modal: true
    closePolicy: Popup.NoAutoClose
    Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, 0.87) }
    background: Rectangle { color: Qt.rgba(0, 0, 0, 0.92) }

    onOpened: content.forceActiveFocus()

    ImageViewerActions {
        id: actions
        eventId: dialog.eventId
        roomId: dialog.roomId
        fileName: dialog.fileName
        imageUrl: dialog.imageUrl
        view: content
    }

    contentItem: SnackBarHost {
        FocusScope {
            id: content
            anchors.fill: parent
            focus: true

            Keys.onPressed: event => {
                if (event.isAutoRepeat)
                    return
                const command = (event.modifiers & (Qt.ControlModifier | Qt.MetaModifier)) !== 0
                switch (event.key) {
                case Qt.Key_Escape: dialog.close(); break
                case Qt.Key_C: if (!command) return; actions.copy(); break
                case Qt.Key_S: if (!command) return; actions.save(); break
                case Qt.Key_Equal:
                case Qt.Key_Plus: zoomArea.zoom.zoomIn(); break
                case Qt.Key_Minus: zoomArea.zoom.zoomOut(); break
                case Qt.Key_0: dialog.resetZoomAndRotation(); break
                case Qt.Key_R: dialog.rotate(); break
                default: return
                }
                event.accepted = true
            }

            MediaZoomArea {
                id: zoomArea
                objectName: "imageViewerZoomArea"
                anchors.fill: parent
                minimumScale: 0.4
                maximumScale: 6.0
                wheelSteps: true
                doubleTapZooms: false
                onTapped: (x, y) => {
                    const target = picture.visible ? picture : unsupported
                    if (!target.contains(target.mapFromItem(zoomArea, x, y)))
                        dialog.close()
                }

                ChatMediaImage {
                    id: picture
                    objectName: "imageViewerPicture"
                    readonly property bool sideways: dialog.quarterTurns % 2 === 1
                    // The picture's own rectangle, so that a tap beside it closes the dialog.
                    readonly property real fit: pictureSize.width > 0 && pictureSize.height > 0
                        ? Math.min((sideways ? parent.height : parent.width) / pictureSize.width,
                                   (sideways ? parent.width : parent.height) / pictureSize.height) : 0
                    anchors.centerIn: parent
                    width: pictureSize.width * fit
                    height: pictureSize.height * fit
                    rotation: dialog.quarterTurns * 90
                    visible: status !== ChatMediaImage.Error
                    roomId: dialog.roomId
                    eventId: dialog.eventId
                    // The window's width, not the drawn one, which follows the picture.
                    decodeWidth: Math.ceil(Math.max(dialog.width, dialog.height) * Screen.devicePixelRatio)
                    fillMode: ChatMediaImage.Fit
                }
                Rectangle {
                    id: unsupported
                    objectName: "imageViewerUnsupported"
                    anchors.centerIn: parent
                    width: 200
                    height: 200
                    visible: picture.status === ChatMediaImage.Error
                    color: "#424242"
                    VeskaIcon { anchors.centerIn: parent; width: 64; height: 64; name: "image_off"; color: "white" }
                }
            }
            BusyIndicator {
                anchors.centerIn: parent
                running: picture.loading
                visible: running
            }

            Rectangle {
                objectName: "imageViewerFileName"
                anchors.left: parent.left
                anchors.top: parent.top
                anchors.margins: 16
                visible: dialog.fileName.length > 0
                width: Math.min(nameText.implicitWidth + 24, parent.width - closeButton.width - 48)
                height: 32
                radius: 16
                color: Qt.rgba(0, 0, 0, 0.55)
                Text {
                    id: nameText
                    anchors.verticalCenter: parent.verticalCenter
                    x: 12
                    width: parent.width - 24
                    text: dialog.fileName
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font.family: Theme.fontFamily
                    font.pixelSize: 13
                    color: "white"
                }
            }
            GlassIconButton {
                id: closeButton
                objectName: "imageViewerClose"
                anchors.right: parent.right
                anchors.top: parent.top
                anchors.margins: 16
                iconName: "close"
                iconSize: 20
                tooltip: "Đóng (Esc)"
                onClicked: dialog.close()
            }

            Rectangle {
                id: toolbar
                objectName: "imageViewerToolbar"
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.bottom: parent.bottom
                anchors.bottomMargin: 24
                width: tools.implicitWidth + 16
                height: tools.implicitHeight + 12
                scale: Math.min(1, (parent.width - 32) / width)
                radius: 14
                color: Qt.rgba(0.1, 0.1, 0.12, 0.85)
                Row {
                    id: tools
                    anchors.centerIn: parent
                    spacing: 4
                    ImageViewerToolButton { objectName: "imageViewerRotate"; iconName: "rotate_right"; tooltip: "Xoay 90° (R)"; onClicked: dialog.rotate() }
                    ImageViewerToolButton { objectName: "imageViewerZoomOut"; iconName: "zoom_out"; tooltip: "Thu nhỏ (- / cuộn chuột)"; onClicked: zoomArea.zoom.zoomOut() }
                    ImageViewerToolButton { objectName: "imageViewerZoomIn"; iconName: "zoom_in"; tooltip: "Phóng to (+ / cuộn chuột)"; onClicked: zoomArea.zoom.zoomIn() }
                    ImageViewerToolButton { objectName: "imageViewerReset"; iconName: "fit_screen"; tooltip: "Đặt lại 1:1 (0)"; onClicked: dialog.resetZoomAndRotation() }
                    Rectangle { width: 1; height: 24; anchors.verticalCenter: parent.verticalCenter; color: Qt.rgba(1, 1, 1, 0.25) }
                    ImageViewerToolButton { objectName: "imageViewerSave"; iconName: "download"; tooltip: "Tải về máy (Ctrl+S)"; onClicked: actions.save() }
                    ImageViewerToolButton { objectName: "imageViewerCopy"; iconName: "copy"; tooltip: "Sao chép (Ctrl+C)"; onClicked: actions.copy() }
                    ImageViewerToolButton { objectName: "imageViewerShare"; iconName: "share"; tooltip: "Chia sẻ"; onClicked: actions.share() }
                }
            }
        }
    }
}
