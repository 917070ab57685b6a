import QtQuick
import QtQuick.Controls
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Social

// One picture of a post, loaded only from the homeserver's media; a spinner
// while it loads, "Không thể tải ảnh" when it failed and a grey picture when
// there is nothing it may load. A video shows its tile until it plays.
Item {
    id: tile

    // The mxc URI and its download address at our homeserver; empty for an
    // address that is never fetched.
    property string mxcUrl
    property string pictureUrl
    property bool video: false
    property int mediaIndex: 0
    // Rounded corners, as SocialPicture takes them.
    property int corners: 0
    readonly property alias status: picture.status

    signal opened(int index)

    // Without a height of its own: its picture's, at most 440, else 160.
    implicitHeight: picture.status === AvatarImage.Ready && picture.aspectRatio > 0
                    ? Math.min(440, width * picture.aspectRatio) : 160

    PostRegionLabels {
        id: labels
        languageCode: L10n.languageCode
    }

    Rectangle {
        anchors.fill: parent
        radius: tile.corners !== 0 ? 10 : 0
        color: Theme.isDark ? "#1E293B" : "#E2E8F0"
        visible: picture.status !== AvatarImage.Ready
    }

    SocialPicture {
        id: picture
        objectName: "postTilePicture"
        anchors.fill: parent
        avatarUrl: tile.video ? "" : tile.pictureUrl
        fill: true
        radius: 10
        corners: tile.corners
    }

    BusyIndicator {
        objectName: "postTileSpinner"
        anchors.centerIn: parent
        width: 20
        height: 20
        visible: running
        running: picture.status === AvatarImage.Loading
    }

    Column {
        objectName: "postTileFailed"
        anchors.centerIn: parent
        spacing: 4
        visible: picture.status === AvatarImage.Error
        VeskaIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 32
            height: 32
            name: "broken_image"
            color: Theme.textSecondary
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: labels.texts.imageLoadFailed
            textFormat: Text.PlainText
            color: Theme.textSecondary
            font.family: Theme.fontFamily
            font.pixelSize: 11
        }
    }

    VeskaIcon {
        objectName: "postTilePlaceholder"
        anchors.centerIn: parent
        width: 32
        height: 32
        visible: picture.status === AvatarImage.None
        name: tile.video ? "play_circle" : "image"
        color: Theme.textSecondary
    }

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: tile.opened(tile.mediaIndex)
    }
}
