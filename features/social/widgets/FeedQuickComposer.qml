import QtQuick
import QtQuick.Controls
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Social

// The quick composer: the own avatar, the hint that opens the composer and
// the composer's nine starting actions.
Rectangle {
    id: composer

    required property FeedScreenController controller
    signal composerRequested(string initialAction)
    signal createPageRequested()

    readonly property var actions: [
        {label: "Ảnh", action: "photo", icon: "image", tint: "#22C55E"},
        {label: "Video / Clip", action: "video", icon: "videocam", tint: "#EF4444"},
        {label: "Tài liệu", action: "file", icon: "insert_drive_file", tint: "#3B82F6"},
        {label: "Khảo sát", action: "poll", icon: "checklist", tint: "#F59E0B"},
        {label: "Gắn thẻ", action: "tag", icon: "person_add", tint: "#0EA5E9"},
        {label: "Cảm xúc", action: "feeling", icon: "mood", tint: "#EAB308"},
        {label: "Check-in", action: "location", icon: "location_on", tint: "#F43F5E"},
        {label: "Viết với AI", action: "ai", icon: "auto_awesome", tint: "#7C3AED"},
        {label: "Tạo Trang", action: "", icon: "campaign", tint: "#0D9488"}
    ]

    implicitHeight: column.implicitHeight + 24
    radius: 14
    color: Theme.surface
    border.color: Theme.border

    Column {
        id: column
        anchors.fill: parent
        anchors.margins: 12
        spacing: 10

        Row {
            width: parent.width
            spacing: 10
            VeskaAvatar {
                objectName: "composerAvatar"
                size: 40
                avatarUrl: composer.controller.composerAvatarUrl
                name: composer.controller.composerName
                TapHandler {
                    onTapped: AppRouter.push("/social-profile/" + encodeURIComponent(composer.controller.currentUserId))
                }
            }
            AbstractButton {
                objectName: "composerHint"
                width: parent.width - 50
                height: 40
                background: Rectangle { radius: 20; color: Theme.isDark ? "#0F172A" : "#F1F5F9" }
                contentItem: Text {
                    leftPadding: 16
                    rightPadding: 16
                    verticalAlignment: Text.AlignVCenter
                    text: "Bạn đang nghĩ gì hôm nay? (Kéo thả ảnh, video hoặc tài liệu vào đây)"
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    color: Theme.textSecondary
                    font.family: Theme.fontFamily
                    font.pixelSize: 14
                }
                onClicked: composer.composerRequested("")
            }
        }
        Rectangle { width: parent.width; height: 1; color: Theme.border }
        ListView {
            objectName: "composerActions"
            width: parent.width
            height: 36
            orientation: ListView.Horizontal
            spacing: 4
            clip: true
            model: composer.actions
            delegate: AbstractButton {
                required property var modelData
                objectName: "composerAction_" + (modelData.action || "page")
                height: 36
                implicitWidth: actionRow.implicitWidth + 20
                background: Rectangle { radius: 10; color: parent.hovered ? Theme.border : "transparent" }
                contentItem: Row {
                    id: actionRow
                    leftPadding: 10
                    spacing: 6
                    VeskaIcon { anchors.verticalCenter: parent.verticalCenter; width: 18; height: 18; name: modelData.icon; color: modelData.tint }
                    Text {
                        objectName: "composerActionLabel"
                        anchors.verticalCenter: parent.verticalCenter
                        text: modelData.label
                        textFormat: Text.PlainText
                        color: Theme.textPrimary
                        font.family: Theme.fontFamily
                        font.pixelSize: 13
                    }
                }
                onClicked: modelData.action === "" ? composer.createPageRequested()
                                                   : composer.composerRequested(modelData.action)
            }
        }
    }
}
