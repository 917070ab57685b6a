import QtQuick
import QtQuick.Controls
import Tessaly.App
import Tessaly.Widgets

// The own wall's invitation to post: the avatar, the placeholder that opens
// the composer, and its photo (and on the wide layout, document) buttons.
Rectangle {
    id: composer

    required property var wall
    property bool wide: false

    signal composerRequested(string action)

    implicitHeight: 40 + (wide ? 40 : 38)
    color: Theme.isDark ? "#1E293B" : "white"
    radius: wide ? 16 : 0
    border.width: wide ? 1 : 0
    border.color: Theme.border

    Row {
        anchors.fill: parent
        anchors.margins: 20
        spacing: 10
        VeskaAvatar {
            anchors.verticalCenter: parent.verticalCenter
            size: composer.wide ? 40 : 38
            avatarUrl: composer.wall.avatarUrl
            name: composer.wall.displayName
        }
        AbstractButton {
            objectName: "wallComposerPlaceholder"
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - x - (composer.wide ? 2 * 46 : 46)
            height: 40
            onClicked: composer.composerRequested("")
            background: Rectangle { radius: 20; color: Theme.isDark ? "#0F172A" : "#F1F5F9" }
            contentItem: Text {
                leftPadding: 14
                verticalAlignment: Text.AlignVCenter
                text: composer.wide ? "Đăng bài viết mới lên trang cá nhân... (hỗ trợ kéo thả tệp)"
                                    : "Đăng bài viết mới lên trang cá nhân..."
                textFormat: Text.PlainText
                color: Theme.textSecondary
                font.pixelSize: 14
                elide: Text.ElideRight
            }
        }
        WallIconButton {
            objectName: "wallComposerPhoto"
            anchors.verticalCenter: parent.verticalCenter
            size: 40
            accent: "#16A34A"
            iconName: "image"
            tip: composer.wide ? "Đăng ảnh / video" : ""
            onClicked: composer.composerRequested("photo")
        }
        WallIconButton {
            objectName: "wallComposerFile"
            visible: composer.wide
            anchors.verticalCenter: parent.verticalCenter
            size: 40
            accent: "#2563EB"
            iconName: "attach_file"
            tip: "Đính kèm tài liệu"
            onClicked: composer.composerRequested("file")
        }
    }
}
