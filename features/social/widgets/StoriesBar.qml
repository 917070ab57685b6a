import QtQuick
import QtQuick.Controls
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Social

// The 24-hour stories: the card that opens the studio, then one card per author.
ListView {
    id: bar

    required property FeedScreenController controller
    signal createRequested()
    signal groupOpened(int index)

    implicitHeight: 184
    orientation: ListView.Horizontal
    spacing: 8
    clip: true
    model: controller.storyGroups
    header: Item {
        width: 116
        height: 184
        Rectangle {
            objectName: "storyCreateCard"
            width: 108
            height: 184
            radius: 14
            clip: true
            color: Theme.surface
            border.color: Theme.border
            Rectangle {
                id: upper
                width: parent.width
                height: parent.height * 3 / 5
                gradient: Gradient {
                    orientation: Gradient.Horizontal
                    GradientStop { position: 0; color: Theme.primary }
                    GradientStop { position: 1; color: "#8B5CF6" }
                }
                VeskaIcon { anchors.centerIn: parent; width: 32; height: 32; name: "image"; color: "white" }
            }
            Rectangle {
                anchors.horizontalCenter: parent.horizontalCenter
                y: upper.height - height / 2
                width: 32
                height: 32
                radius: 16
                color: Theme.primary
                border.color: Theme.surface
                border.width: 3
                VeskaIcon { anchors.centerIn: parent; width: 18; height: 18; name: "add"; color: "white" }
            }
            Text {
                objectName: "storyCreateLabel"
                anchors.bottom: parent.bottom
                anchors.bottomMargin: 14
                anchors.horizontalCenter: parent.horizontalCenter
                text: "Tạo tin 24h"
                textFormat: Text.PlainText
                color: Theme.textPrimary
                font.family: Theme.fontFamily
                font.pixelSize: 12
                font.weight: Font.DemiBold
            }
            TapHandler { onTapped: bar.createRequested() }
        }
    }
    delegate: StoryCard {
        required property var modelData
        required property int index
        objectName: "storyCard_" + index
        group: modelData
        onOpened: bar.groupOpened(index)
    }
}
