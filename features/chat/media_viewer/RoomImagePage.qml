import QtQuick
import QtQuick.Controls
import Tessaly.Chat
import Tessaly.Widgets

// One picture of the room media viewer: decrypted in memory, turned by its
// quarter turns, with zoom and pan. A picture that cannot be had from the
// homeserver is reported to the viewer; one with no homeserver address shows
// a broken picture, since nobody else's address is ever fetched.
Item {
    id: page

    property string roomId
    property string eventId
    property string mediaUrl
    property int quarterTurns: 0
    property bool isActive: false

    readonly property alias zoom: zoomArea.zoom
    readonly property bool fromHomeserver: mediaUrl.trim().startsWith("mxc://")

    signal loadFailed()
    signal loaded()
    signal zoomReported(bool zoomed)
    signal tapped()

    onIsActiveChanged: if (!isActive && zoomArea.zoom.zoomed) zoomArea.zoom.reset()

    MediaZoomArea {
        id: zoomArea
        anchors.fill: parent
        minimumScale: 0.8
        maximumScale: 5.0
        onTapped: page.tapped()

        ChatMediaImage {
            id: picture
            objectName: "roomImagePicture"
            readonly property bool sideways: page.quarterTurns % 2 === 1
            anchors.centerIn: parent
            width: sideways ? parent.height : parent.width
            height: sideways ? parent.width : parent.height
            rotation: page.quarterTurns * 90
            roomId: page.roomId
            eventId: page.eventId
            fillMode: ChatMediaImage.Fit
            onStatusChanged: {
                if (status === ChatMediaImage.Ready)
                    page.loaded()
                else if (status === ChatMediaImage.Error && page.fromHomeserver)
                    page.loadFailed()
            }
        }
    }

    Connections {
        target: zoomArea.zoom
        function onZoomedChanged() { page.zoomReported(zoomArea.zoom.zoomed) }
    }

    BusyIndicator {
        objectName: "roomImageSpinner"
        anchors.centerIn: parent
        running: picture.loading
        visible: running
    }
    VeskaIcon {
        objectName: "roomImageBroken"
        anchors.centerIn: parent
        width: 96
        height: 96
        visible: picture.status === ChatMediaImage.Error && !page.fromHomeserver
        name: "image_off"
        color: Qt.rgba(1, 1, 1, 0.5)
    }
}
