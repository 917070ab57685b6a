import QtQuick
import QtQuick.Controls
import Tessaly.App
import Tessaly.Widgets

// A sample picture shown full screen on black, shareable through the share page.
Rectangle {
    id: screen
    objectName: "mediaViewerScreen"
    color: "black"

    AppBarNavigation {
        id: navigation
        item: screen
    }

    Rectangle {
        id: bar
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        height: 56
        color: "black"
        z: 1

        ToolButton {
            objectName: "mediaViewerBack"
            visible: navigation.canGoBack
            anchors.left: parent.left
            anchors.leftMargin: 4
            anchors.verticalCenter: parent.verticalCenter
            contentItem: VeskaIcon { name: "arrow_back"; color: "white" }
            onClicked: navigation.navigator.pop()
        }

        Row {
            anchors.right: parent.right
            anchors.rightMargin: 4
            anchors.verticalCenter: parent.verticalCenter

            ToolButton {
                objectName: "mediaViewerShare"
                contentItem: VeskaIcon { name: "share"; color: "white" }
                onClicked: AppRouter.push("/media/share")
            }
            ToolButton {
                objectName: "mediaViewerDownload"
                contentItem: VeskaIcon { name: "download"; color: "white" }
            }
            ToolButton {
                objectName: "mediaViewerMore"
                contentItem: VeskaIcon { name: "more_vert"; color: "white" }
            }
        }
    }

    Image {
        id: picture
        objectName: "mediaViewerPicture"
        // Shared with the page that opened it, for a picture that grows into place.
        readonly property string transitionTag: "media_hero"
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        source: "qrc:/qt/qml/Tessaly/Media/samples/photo.jpg"
        fillMode: Image.PreserveAspectFit
        asynchronous: true
    }

    BusyIndicator {
        objectName: "mediaViewerSpinner"
        anchors.centerIn: picture
        running: picture.status === Image.Loading
        visible: running
        palette.dark: "white"
    }

    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: caption.implicitHeight + 32
        color: Qt.rgba(0, 0, 0, 0.55)

        Text {
            id: caption
            objectName: "mediaViewerCaption"
            anchors.centerIn: parent
            width: parent.width - 32
            horizontalAlignment: Text.AlignHCenter
            text: "Shared by Minh Anh • 10:24 AM"
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: "white"
            font.family: Theme.fontFamily
            font.pixelSize: 14
        }
    }
}
