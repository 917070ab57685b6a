import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Social

// The composer's toolbar under a thin line: "Thêm vào bài" and the compact
// buttons that add to the post, scrolling sideways when they do not fit.
ColumnLayout {
    id: toolbar

    required property CreatePostController controller
    required property var texts

    // "photo", "video", "file", "poll", "event", "camera", "tag", "feeling" or "location".
    signal actionRequested(string operation)

    readonly property var tools: [
        {operation: "photo", icon: "image", tip: texts.toolPhotos, tint: "#10B981", badge: 0},
        {operation: "video", icon: "videocam", tip: texts.toolVideo, tint: "#EF4444", badge: 0},
        {operation: "file", icon: "attach_file", tip: texts.toolFiles, tint: "#6366F1", badge: controller.fileCount},
        {operation: "poll", icon: "poll", tip: texts.toolPoll,
         tint: controller.pollQuestion !== "" ? "#1D4ED8" : "#3B82F6", badge: 0},
        {operation: "event", icon: "event", tip: texts.toolEvent,
         tint: controller.eventTitle !== "" ? "#B45309" : "#F59E0B", badge: 0},
        {operation: "camera", icon: "photo_camera", tip: texts.toolCamera, tint: "#0EA5E9", badge: 0},
        {operation: "tag", icon: "person_add", tip: texts.toolTag, tint: "#2563EB", badge: controller.taggedUserIds.length},
        {operation: "feeling", icon: "emoji_emotions", tip: texts.toolFeeling, tint: "#EAB308", badge: 0},
        {operation: "location", icon: "location_on", tip: texts.toolLocation, tint: "#F43F5E", badge: 0}
    ]

    spacing: 0

    Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: Theme.border }
    RowLayout {
        Layout.fillWidth: true
        Layout.margins: 8
        spacing: 8
        Text {
            text: toolbar.texts.addToPost
            textFormat: Text.PlainText
            color: Theme.textPrimary
            font.family: Theme.fontFamily
            font.pixelSize: 14
            font.bold: true
        }
        ListView {
            id: buttons
            objectName: "createPostTools"
            Layout.fillWidth: true
            implicitHeight: 40
            orientation: ListView.Horizontal
            layoutDirection: Qt.RightToLeft
            clip: true
            spacing: 2
            model: toolbar.tools.slice().reverse()
            delegate: ToolButton {
                id: tool
                required property var modelData
                objectName: "tool_" + modelData.operation
                hoverEnabled: true
                implicitWidth: 38
                implicitHeight: 38
                Accessible.name: modelData.tip
                contentItem: Item {
                    VeskaIcon {
                        anchors.centerIn: parent
                        width: 22
                        height: 22
                        name: tool.modelData.icon
                        color: tool.modelData.tint
                    }
                    Rectangle {
                        objectName: tool.objectName + "Badge"
                        visible: tool.modelData.badge > 0
                        anchors { right: parent.right; top: parent.top }
                        width: Math.max(16, badgeText.implicitWidth + 6)
                        height: 16
                        radius: 8
                        color: "#EF4444"
                        Text {
                            id: badgeText
                            anchors.centerIn: parent
                            text: tool.modelData.badge
                            textFormat: Text.PlainText
                            color: "white"
                            font.family: Theme.fontFamily
                            font.pixelSize: 10
                            font.bold: true
                        }
                    }
                }
                HoverTip { shown: tool.hovered; text: tool.modelData.tip }
                onClicked: toolbar.actionRequested(modelData.operation)
            }
        }
    }
}
