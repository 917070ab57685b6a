import QtQuick
import QtQuick.Controls
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Social
import Tessaly.Profile

// The cover: the homeserver's picture, the organisation's cover, or this
// device's file on the own wall; the default cover when there is none or
// it cannot be shown. The back and more buttons lie over it, and on the own
// wall the chip that changes it.
Item {
    id: cover

    required property var wall
    property var entries

    readonly property bool pictureShown: cover.wall.coverKind === "picture" ? picture.status === AvatarImage.Ready
                                       : cover.wall.coverKind !== "none" && image.status === Image.Ready

    clip: true

    // The organisation's default photo only for a wall without any cover.
    DefaultCover {
        objectName: "wallDefaultCover"
        anchors.fill: parent
        visible: !cover.pictureShown
        photo: cover.wall.coverUrl === ""
    }
    SocialPicture {
        id: picture
        objectName: "wallCoverPicture"
        anchors.fill: parent
        fill: true
        avatarUrl: cover.wall.coverKind === "picture" ? cover.wall.coverSource : ""
        visible: status === AvatarImage.Ready
    }
    Image {
        id: image
        objectName: "wallCoverImage"
        anchors.fill: parent
        fillMode: Image.PreserveAspectCrop
        asynchronous: true
        source: cover.wall.coverKind === "web" || cover.wall.coverKind === "file" ? cover.wall.coverSource : ""
        visible: status === Image.Ready
    }
    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0.0; color: Qt.rgba(0, 0, 0, 0.55) }
            GradientStop { position: 0.5; color: "transparent" }
            GradientStop { position: 1.0; color: Qt.rgba(0, 0, 0, 0.45) }
        }
    }

    WallIconButton {
        objectName: "wallBack"
        x: 12
        y: 12
        size: 40
        overPicture: true
        iconName: "arrow_back"
        onClicked: if (AppRouter.canPop()) AppRouter.pop()
    }
    WallIconButton {
        objectName: "wallMore"
        anchors.right: parent.right
        anchors.rightMargin: 12
        y: 12
        size: 40
        overPicture: true
        iconName: "more_vert"
        onClicked: cover.entries.moreOptions()
    }
    AbstractButton {
        id: changeCover
        objectName: "wallChangeCover"
        visible: cover.wall.isMe
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 12
        implicitHeight: 32
        implicitWidth: chip.implicitWidth + 20
        onClicked: cover.entries.changeCover()
        background: Rectangle { radius: 16; color: Qt.rgba(0, 0, 0, 0.55) }
        contentItem: Item {
            Row {
                id: chip
                anchors.centerIn: parent
                spacing: 6
                VeskaIcon { width: 16; height: 16; name: "photo_camera"; color: "white"; anchors.verticalCenter: parent.verticalCenter }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Đổi ảnh bìa"
                    textFormat: Text.PlainText
                    color: "white"
                    font.pixelSize: 12
                    font.weight: Font.DemiBold
                }
            }
        }
    }
}
