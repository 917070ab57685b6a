import QtQuick
import QtQuick.Controls
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Chat

// The picture of an image message, decrypted in memory and sized by the chat
// media rule: a placeholder while it loads, "Chạm để tải lại ảnh" when
// nothing could be loaded, and a tap on the picture asks for a viewer.
Item {
    id: widget
    objectName: "matrixImageWidget"

    property string roomId
    property string eventId
    property string fileName
    // The message's stored pixel size; undefined when missing.
    property var mediaWidth
    property var mediaHeight
    // 0 bounds nothing.
    property real maxWidth: 0
    property real maxHeight: 0
    property real borderRadius: 12

    // The room media viewer from this event (or the single-image viewer
    // without a room).
    signal viewerRequested(string eventId, string roomId, string fileName)

    readonly property size displaySize: ChatMediaSizing.displaySize(mediaWidth, mediaHeight, maxWidth, maxHeight)
    readonly property bool shown: picture.pictureSize.width > 0
    readonly property bool failed: !shown && picture.status === ChatMediaImage.Error

    implicitWidth: displaySize.width
    implicitHeight: displaySize.height

    ChatMediaImage {
        id: picture
        objectName: "matrixImagePicture"
        anchors.fill: parent
        roomId: widget.roomId
        eventId: widget.eventId
        decodeWidth: ChatMediaSizing.decodeWidth(widget.displaySize.width)
        radius: widget.borderRadius
        TapHandler {
            enabled: widget.shown
            onTapped: widget.viewerRequested(widget.eventId, widget.roomId, widget.fileName)
        }
    }
    Rectangle {
        objectName: "matrixImagePlaceholder"
        anchors.fill: parent
        visible: !widget.shown && !widget.failed
        radius: widget.borderRadius
        color: Theme.isDark ? Qt.rgba(1, 1, 1, 0.06) : "#E2E8F0"
        VeskaIcon {
            anchors.centerIn: parent
            width: 32
            height: 32
            name: "image"
            color: Theme.textTertiary
        }
        BusyIndicator {
            objectName: "matrixImageSpinner"
            anchors.centerIn: parent
            width: 20
            height: 20
            palette.dark: Theme.primary
            visible: picture.loading
            running: visible
        }
    }
    Rectangle {
        objectName: "matrixImageRetry"
        anchors.fill: parent
        visible: widget.failed
        radius: widget.borderRadius
        color: Theme.isDark ? Qt.rgba(1, 1, 1, 0.06) : "#E2E8F0"
        Column {
            anchors.centerIn: parent
            width: parent.width - 16
            spacing: 6
            VeskaIcon {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 28
                height: 28
                name: "image_not_supported"
                color: Theme.textTertiary
            }
            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: "Chạm để tải lại ảnh"
                wrapMode: Text.Wrap
                font: Theme.bodySmall
                color: Theme.textSecondary
            }
        }
        TapHandler {
            onTapped: picture.reload()
        }
    }
}
