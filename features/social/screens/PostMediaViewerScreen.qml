import QtQuick
import QtQuick.Controls
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Social

// The pictures and films of one post, one page each, swiped sideways: a
// picture zooms between 0.5× and 4×, a film plays in the post's player.
Rectangle {
    id: screen

    required property string postId
    property int initialIndex: 0
    readonly property PostMediaViewerController controller: controller

    color: "black"
    focus: true
    Keys.onEscapePressed: AppRouter.pop()
    Keys.onLeftPressed: controller.currentIndex = controller.currentIndex - 1
    Keys.onRightPressed: controller.currentIndex = controller.currentIndex + 1

    PostVideoLabels {
        id: labels
        languageCode: L10n.languageCode
    }
    PostMediaViewerController {
        id: controller
        postId: screen.postId
        currentIndex: screen.initialIndex
    }

    ListView {
        id: pager
        objectName: "postMediaPager"
        anchors.fill: parent
        anchors.topMargin: appBar.height
        visible: controller.count > 0
        orientation: ListView.Horizontal
        snapMode: ListView.SnapOneItem
        highlightRangeMode: ListView.StrictlyEnforceRange
        highlightMoveDuration: 0
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        model: controller.items
        interactive: !currentItem || !currentItem.zoomed
        // The controller's page is the one shown: a swipe or a key moves it,
        // and a new model, which starts the view at its first page, goes back to it.
        function restore() {
            currentIndex = controller.currentIndex
            positionViewAtIndex(currentIndex, ListView.Beginning)
        }
        onMovementEnded: controller.currentIndex = currentIndex
        onModelChanged: Qt.callLater(pager.restore)
        Component.onCompleted: restore()
        Connections {
            target: controller
            function onCurrentIndexChanged() {
                if (pager.currentIndex !== controller.currentIndex)
                    pager.currentIndex = controller.currentIndex
            }
        }
        delegate: Item {
            id: page
            required property int index
            required property var modelData
            readonly property bool zoomed: pictureLoader.item ? pictureLoader.item.zoomed : false
            // Fixed when the page is made: only the page first shown starts by itself.
            readonly property bool startsPlaying: index === controller.currentIndex
            objectName: "postMediaPage_" + index
            width: pager.width
            height: pager.height

            Loader {
                objectName: "postMediaVideoLoader"
                anchors.fill: parent
                active: page.modelData.video
                sourceComponent: SocialVideoPlayerWidget {
                    objectName: "postMediaVideo_" + page.index
                    url: page.modelData.url
                    showsControls: true
                    Component.onCompleted: autoplay = page.startsPlaying
                }
            }
            Loader {
                id: pictureLoader
                anchors.fill: parent
                active: !page.modelData.video
                sourceComponent: PostMediaZoomPicture {
                    objectName: "postMediaPicture_" + page.index
                    reference: page.modelData.picture
                }
            }
        }
    }

    Text {
        objectName: "postMediaEmpty"
        visible: controller.count === 0
        anchors.centerIn: parent
        width: parent.width - 48
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: labels.texts.viewerEmpty
        textFormat: Text.PlainText
        color: "white"
        font.family: Theme.fontFamily
        font.pixelSize: 15
    }

    Rectangle {
        id: appBar
        objectName: "postMediaAppBar"
        anchors.left: parent.left
        anchors.right: parent.right
        height: 56
        color: controller.count > 0 ? Qt.rgba(0, 0, 0, 0.5) : "transparent"
        ToolButton {
            id: back
            objectName: "postMediaBack"
            anchors.left: parent.left
            anchors.leftMargin: 4
            anchors.verticalCenter: parent.verticalCenter
            contentItem: VeskaIcon { name: "arrow_back"; color: "white" }
            HoverTip { shown: back.hovered; text: labels.texts.viewerBack }
            onClicked: AppRouter.pop()
        }
        Text {
            objectName: "postMediaTitle"
            visible: controller.count > 0
            anchors.left: back.right
            anchors.leftMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            text: controller.title
            textFormat: Text.PlainText
            color: "white"
            font.family: Theme.fontFamily
            font.pixelSize: 18
            font.weight: Font.DemiBold
        }
    }
}
