import QtQuick
import QtQuick.Controls
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Social

// One picture of a post, loaded only from the homeserver's media; a spinner
// while it loads, "Không thể tải ảnh" when it failed and a grey picture when
// there is nothing it may load. A video plays in the tile.
Item {
    id: tile

    // The mxc URI and its download address at our homeserver; empty for an
    // address that is never fetched.
    property string mxcUrl
    property string pictureUrl
    property bool video: false
    // A video alone in the grid: plays in the card with its own controls, and
    // only its full-screen button opens the viewer.
    property bool playsInline: false
    property int mediaIndex: 0
    // Rounded corners, as SocialPicture takes them.
    property int corners: 0
    // Off, the tile lets its decoded picture go and keeps only its height.
    property bool holdsPicture: true
    readonly property int status: picture.item ? picture.item.status : AvatarImage.None
    // Height over width of the picture at aspectUrl once loaded, kept while
    // it is let go so that the tile keeps its height.
    property real aspectRatio: 0
    property string aspectUrl

    signal opened(int index)

    // Without a height of its own: its picture's, at most 440, else 160.
    implicitHeight: aspectRatio > 0 && aspectUrl === pictureUrl && !video ? Math.min(440, width * aspectRatio) : 160

    PostTileShape {
        anchors.fill: parent
        corners: tile.corners
        color: Theme.isDark ? "#1E293B" : "#E2E8F0"
        visible: tile.status !== AvatarImage.Ready
    }

    Loader {
        id: picture
        anchors.fill: parent
        active: tile.holdsPicture
        sourceComponent: SocialPicture {
            id: shown
            objectName: "postTilePicture"
            avatarUrl: tile.video ? "" : tile.pictureUrl
            fill: true
            radius: 10
            corners: tile.corners
            onStatusChanged: {
                if (shown.status === AvatarImage.Ready) {
                    tile.aspectRatio = shown.aspectRatio
                    tile.aspectUrl = shown.avatarUrl
                } else if (shown.status === AvatarImage.Error) {
                    tile.aspectRatio = 0
                }
            }
        }
    }

    Loader {
        objectName: "postTileVideo"
        anchors.fill: parent
        active: tile.video && tile.mxcUrl !== ""
        sourceComponent: SocialVideoPlayerWidget {
            url: tile.mxcUrl
            autoplay: false
            showsControls: true
            fullscreenButton: true
            onFullscreenRequested: tile.opened(tile.mediaIndex)
        }
    }

    // The spinner and the failure are made only while shown: a wall holds
    // hundreds of tiles that never show either.
    Loader {
        objectName: "postTileSpinner"
        anchors.centerIn: parent
        width: 20
        height: 20
        active: tile.status === AvatarImage.Loading
        visible: active
        sourceComponent: BusyIndicator { running: true }
    }

    Loader {
        objectName: "postTileFailed"
        anchors.centerIn: parent
        active: tile.status === AvatarImage.Error
        visible: active
        sourceComponent: Column {
            spacing: 4
            PostRegionLabels {
                id: labels
                languageCode: L10n.languageCode
            }
            VeskaIcon {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 32
                height: 32
                name: "broken_image"
                color: Theme.textSecondary
            }
            Text {
                objectName: "postTileFailedText"
                anchors.horizontalCenter: parent.horizontalCenter
                text: labels.texts.imageLoadFailed
                textFormat: Text.PlainText
                color: Theme.textSecondary
                font.family: Theme.fontFamily
                font.pixelSize: 11
            }
        }
    }

    VeskaIcon {
        objectName: "postTilePlaceholder"
        anchors.centerIn: parent
        width: 32
        height: 32
        visible: tile.status === AvatarImage.None && !(tile.video && tile.mxcUrl !== "")
        name: tile.video ? "play_circle" : "image"
        color: Theme.textSecondary
    }

    MouseArea {
        objectName: "postTileTapArea"
        anchors.fill: parent
        enabled: !(tile.playsInline && tile.video)
        cursorShape: Qt.PointingHandCursor
        onClicked: tile.opened(tile.mediaIndex)
    }
}
