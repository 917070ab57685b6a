import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Home

// The room's avatar, title and topic with their edit buttons where the
// room's power levels allow them, the user's role and the link to copy.
ColumnLayout {
    id: identity

    // The pane's RightPaneRoomInfo.
    required property var info
    readonly property color roleColor: {
        switch (info.roleTone) {
        case "green": return Theme.success
        case "amber": return "#D97706"
        case "blue": return "#2563EB"
        default: return Theme.textSecondary
        }
    }

    signal avatarChangeRequested()
    signal nameEditRequested()
    signal topicEditRequested()
    signal linkCopyRequested()

    spacing: 8

    component SmallIconButton: Rectangle {
        id: button
        property string icon
        property string tooltip
        property real iconSize: 14
        signal clicked()
        implicitWidth: 26
        implicitHeight: 26
        radius: 13
        color: hover.hovered ? Theme.accentSurface : "transparent"
        VeskaIcon {
            anchors.centerIn: parent
            width: button.iconSize
            height: button.iconSize
            name: button.icon
            color: Theme.primary
        }
        HoverHandler { id: hover }
        PlainToolTip {
            visible: hover.hovered
            text: button.tooltip
        }
        Accessible.role: Accessible.Button
        Accessible.name: tooltip
        TapHandler { onTapped: button.clicked() }
    }

    Item {
        Layout.alignment: Qt.AlignHCenter
        implicitWidth: 72
        implicitHeight: 72
        VeskaAvatar {
            objectName: "roomInfoAvatar"
            size: 72
            avatarUrl: identity.info.avatarUrl
            name: identity.info.title
        }
        Rectangle {
            objectName: "roomAvatarChange"
            visible: identity.info.canEditAvatar
            x: 48
            y: 48
            width: 26
            height: 26
            radius: 13
            color: Theme.primary
            border.color: Theme.surface
            border.width: 2
            VeskaIcon {
                anchors.centerIn: parent
                width: 14
                height: 14
                name: "photo_camera"
                color: Theme.onPrimary
            }
            HoverHandler { id: cameraHover }
            ToolTip.visible: cameraHover.hovered
            ToolTip.text: "Thay đổi ảnh phòng (Admin)"
            Accessible.role: Accessible.Button
            Accessible.name: "Thay đổi ảnh phòng (Admin)"
            TapHandler { onTapped: identity.avatarChangeRequested() }
        }
    }
    RowLayout {
        Layout.alignment: Qt.AlignHCenter
        Layout.maximumWidth: identity.width - 32
        spacing: 4
        Text {
            objectName: "roomInfoTitle"
            Layout.preferredWidth: Math.min(implicitWidth, identity.width - 32 - (renameButton.visible ? 30 : 0))
            text: identity.info.title
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            color: Theme.textPrimary
            font: Theme.titleLarge
        }
        SmallIconButton {
            id: renameButton
            objectName: "roomRename"
            visible: identity.info.canEditName
            icon: "edit"
            tooltip: "Đổi tên phòng (Admin)"
            onClicked: identity.nameEditRequested()
        }
    }
    RowLayout {
        visible: identity.info.topic !== ""
        Layout.alignment: Qt.AlignHCenter
        Layout.maximumWidth: identity.width - 32
        spacing: 4
        Text {
            objectName: "roomInfoTopic"
            Layout.preferredWidth: Math.min(implicitWidth, identity.width - 32 - (topicButton.visible ? 30 : 0))
            text: identity.info.topic
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            color: Theme.textSecondary
            font: Theme.bodyMedium
        }
        SmallIconButton {
            id: topicButton
            objectName: "roomTopicEdit"
            visible: identity.info.canEditTopic
            icon: "edit"
            iconSize: 12
            tooltip: "Đổi mô tả / chủ đề phòng"
            onClicked: identity.topicEditRequested()
        }
    }
    Rectangle {
        objectName: "roomTopicAdd"
        visible: identity.info.topic === "" && identity.info.canEditTopic
        Layout.alignment: Qt.AlignHCenter
        implicitWidth: addTopic.implicitWidth + 20
        implicitHeight: 30
        radius: 15
        color: addHover.hovered ? Theme.accentSurface : "transparent"
        Row {
            id: addTopic
            anchors.centerIn: parent
            spacing: 4
            VeskaIcon {
                anchors.verticalCenter: parent.verticalCenter
                width: 16
                height: 16
                name: "add"
                color: Theme.primary
            }
            Text {
                objectName: "roomTopicAddLabel"
                anchors.verticalCenter: parent.verticalCenter
                text: "Thêm mô tả / chủ đề phòng"
                color: Theme.accentText
                font: Theme.labelLarge
            }
        }
        HoverHandler { id: addHover }
        TapHandler { onTapped: identity.topicEditRequested() }
    }
    RowLayout {
        Layout.alignment: Qt.AlignHCenter
        spacing: 8
        Rectangle {
            objectName: "roomRoleChip"
            implicitWidth: roleText.implicitWidth + 16
            implicitHeight: 26
            radius: 13
            color: Qt.rgba(identity.roleColor.r, identity.roleColor.g, identity.roleColor.b, 0.15)
            Text {
                id: roleText
                objectName: "roomRoleLabel"
                anchors.centerIn: parent
                text: identity.info.roleLabel
                textFormat: Text.PlainText
                color: identity.roleColor
                font.pixelSize: 12
                font.bold: true
            }
        }
        Rectangle {
            objectName: "roomCopyLink"
            implicitWidth: linkRow.implicitWidth + 16
            implicitHeight: 26
            radius: 13
            color: linkHover.hovered ? Theme.accentSurface : "transparent"
            border.color: Theme.border
            Row {
                id: linkRow
                anchors.centerIn: parent
                spacing: 4
                VeskaIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 14
                    height: 14
                    name: "copy"
                    color: Theme.primary
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Sao chép liên kết"
                    color: Theme.accentText
                    font.pixelSize: 12
                }
            }
            HoverHandler { id: linkHover }
            Accessible.role: Accessible.Button
            Accessible.name: "Sao chép liên kết"
            TapHandler { onTapped: identity.linkCopyRequested() }
        }
    }
}
