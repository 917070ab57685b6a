import QtQuick
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Social

// What a story shows behind its texts: its gradient for a text story, a dark
// gradient for a video, else its picture from the homeserver, with the
// default gradient in its place while it is missing.
Item {
    id: backdrop

    // A story row of the controllers.
    property var story: ({})
    // Cut to fill, or fitted whole.
    property bool fill: true
    readonly property string kind: story.kind || "text"
    readonly property var colors: kind === "video" ? ["#FF0F172A", "#FF1E293B", "#FF1E293B"]
                                 : kind === "picture" && picture.status !== AvatarImage.Ready
                                   ? ["#FF1E3A8A", "#FF3B82F6", "#FF8B5CF6"]
                                   : (story.gradient || ["#FF1E3A8A", "#FF3B82F6", "#FF8B5CF6"])

    // From the top left to the bottom right: a vertical gradient turned by
    // 45 degrees inside the clipped box.
    Item {
        objectName: "storyGradient"
        anchors.fill: parent
        clip: true
        visible: backdrop.kind !== "picture" || picture.status !== AvatarImage.Ready
        Rectangle {
            anchors.centerIn: parent
            width: Math.sqrt(parent.width * parent.width + parent.height * parent.height)
            height: width
            rotation: -45
            gradient: Gradient {
                GradientStop { position: 0; color: backdrop.colors[0] }
                GradientStop { position: 0.5; color: backdrop.colors[1] }
                GradientStop { position: 1; color: backdrop.colors[2] }
            }
        }
    }
    SocialPicture {
        id: picture
        objectName: "storyPicture"
        anchors.fill: parent
        visible: backdrop.kind === "picture"
        fill: backdrop.fill
        avatarUrl: backdrop.kind === "picture" ? (backdrop.story.picture || "") : ""
    }
    VeskaIcon {
        visible: backdrop.kind === "video"
        anchors.centerIn: parent
        width: 40
        height: 40
        name: "play_circle"
        color: "white"
    }
}
