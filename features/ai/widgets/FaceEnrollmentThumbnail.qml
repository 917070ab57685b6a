import QtQuick
import QtQuick.Controls
import Tessaly.App
import Tessaly.Widgets

// A chosen enrolment photo, its thumbnail cropped and rounded already, with
// its remove button in the top right corner.
Item {
    id: thumbnail

    property alias source: photo.source
    property bool removable: true

    signal removeRequested()

    width: 96
    height: 96

    Rectangle {
        anchors.fill: parent
        radius: 8
        color: Theme.border
    }
    Image {
        id: photo
        objectName: "faceEnrollmentPhoto"
        anchors.fill: parent
        fillMode: Image.PreserveAspectCrop
        asynchronous: true
    }
    RoundButton {
        objectName: "faceEnrollmentRemove"
        anchors { top: parent.top; right: parent.right; margins: 2 }
        width: 26
        height: 26
        padding: 0
        enabled: thumbnail.removable
        contentItem: VeskaIcon { name: "close"; color: "white" }
        background: Rectangle { radius: 13; color: Qt.rgba(0, 0, 0, 0.55) }
        onClicked: thumbnail.removeRequested()
    }
}
