import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Chat

// The room's archive: the images and videos, files, links, polls and tasks
// of the messages the device holds, each leading back to its message.
// Pictures come only from the homeserver's media, decrypted by the room service.
Popup {
    id: dialog
    objectName: "mediaGalleryDialog"

    property string roomId
    // Where the snack bars show; the dialog's parent without one.
    property Item feedbackContext
    // RoomArchiveController, or a test's own.
    property var controller: ownController

    signal mediaViewerRequested(string eventId)
    signal createPollRequested()
    signal createTaskRequested()

    function show(tab) {
        tabs.currentIndex = controller.clampTab(tab === undefined ? 0 : tab)
        open()
    }
    function jump(eventId) {
        close()
        ChatJump.request(roomId, eventId)
    }
    readonly property Item context: feedbackContext ? feedbackContext : parent

    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    padding: 16
    width: Math.min(parent ? parent.width - 32 : 672, 672)
    background: Rectangle { radius: 16; color: Theme.surface }

    RoomArchiveController {
        id: ownController
        roomId: dialog.roomId
        active: dialog.visible
    }
    Connections {
        target: dialog.controller
        function onFailed(text) { SnackBar.showError(dialog.context, text, 4000) }
    }

    contentItem: ColumnLayout {
        spacing: 8
        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            VeskaIcon { implicitWidth: 22; implicitHeight: 22; name: "image"; color: Theme.primary }
            Text {
                Layout.fillWidth: true
                text: "Kho lưu trữ & Tiện ích phòng"
                color: Theme.textPrimary
                font: Theme.titleMedium
            }
            ToolButton {
                objectName: "mediaGalleryClose"
                text: "✕"
                ToolTip.text: "Đóng"
                ToolTip.visible: hovered
                onClicked: dialog.close()
            }
        }
        TabBar {
            id: tabs
            objectName: "mediaGalleryTabs"
            Layout.fillWidth: true
            background: Rectangle { color: "transparent" }
            Repeater {
                model: ["Ảnh/Video (", "Tệp tin (", "Liên kết (", "Bình chọn (", "Nhiệm vụ ("]
                ChatTabButton {
                    required property string modelData
                    required property int index
                    objectName: "mediaGalleryTab_" + index
                    text: modelData + dialog.controller.totals[index] + ")"
                    width: implicitWidth
                }
            }
        }
        StackLayout {
            Layout.preferredWidth: 640
            Layout.preferredHeight: 480
            Layout.fillWidth: true
            currentIndex: tabs.currentIndex

            // Media
            Item {
                ArchiveEmpty {
                    visible: dialog.controller.totals[0] === 0
                    icon: "image_not_supported"
                    text: "Chưa có hình ảnh hoặc video nào"
                }
                GridView {
                    id: mediaGrid
                    objectName: "mediaGalleryGrid"
                    anchors.fill: parent
                    visible: dialog.controller.totals[0] > 0
                    clip: true
                    cellWidth: Math.floor(width / 3)
                    cellHeight: cellWidth
                    model: dialog.controller.mediaRows
                    onContentYChanged: if (contentY + height >= contentHeight - 100) dialog.controller.showMore(0)
                    footer: ArchiveMoreButton {
                        width: GridView.view.width
                        shown: dialog.controller.hasMore[0]
                        text: "Tải thêm"
                        onClicked: dialog.controller.showMore(0)
                    }
                    delegate: Item {
                        id: tile
                        required property var modelData
                        required property int index
                        objectName: "mediaTile_" + index
                        width: mediaGrid.cellWidth
                        height: mediaGrid.cellHeight
                        Rectangle {
                            anchors.fill: parent
                            anchors.margins: 2
                            radius: 6
                            color: Theme.border
                            clip: true
                            VeskaIcon {
                                anchors.centerIn: parent
                                visible: picture.status !== ChatMediaImage.Ready
                                implicitWidth: 28
                                implicitHeight: 28
                                name: tile.modelData.isVideo ? "photo_camera" : "image"
                                color: Theme.textTertiary
                            }
                            ChatMediaImage {
                                id: picture
                                objectName: "mediaTilePicture"
                                anchors.fill: parent
                                roomId: dialog.roomId
                                eventId: tile.modelData.eventId
                                fillMode: ChatMediaImage.Cover
                                decodeWidth: 320
                            }
                            Text {
                                visible: tile.modelData.isVideo
                                anchors.centerIn: parent
                                text: "▶"
                                color: "white"
                                font.pixelSize: 28
                            }
                            TapHandler { onTapped: { dialog.close(); dialog.mediaViewerRequested(tile.modelData.eventId) } }
                            Rectangle {
                                anchors.bottom: parent.bottom
                                width: parent.width
                                height: 28
                                gradient: Gradient {
                                    GradientStop { position: 0; color: "transparent" }
                                    GradientStop { position: 1; color: "#B0000000" }
                                }
                                Text {
                                    anchors.left: parent.left
                                    anchors.leftMargin: 6
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: tile.modelData.time
                                    textFormat: Text.PlainText
                                    color: "white"
                                    font.pixelSize: 10
                                }
                                Rectangle {
                                    objectName: "mediaTileJump"
                                    anchors.right: parent.right
                                    anchors.rightMargin: 4
                                    anchors.verticalCenter: parent.verticalCenter
                                    width: jumpText.implicitWidth + 10
                                    height: 18
                                    radius: 9
                                    color: "#66000000"
                                    Text { id: jumpText; anchors.centerIn: parent; text: "↩ Xem"; color: "white"; font.pixelSize: 10 }
                                    TapHandler { onTapped: dialog.jump(tile.modelData.eventId) }
                                }
                            }
                        }
                    }
                }
            }

            // Files
            Item {
                ArchiveEmpty {
                    visible: dialog.controller.totals[1] === 0
                    icon: "folder_open"
                    text: "Chưa có tệp tin nào"
                }
                ListView {
                    objectName: "mediaGalleryFiles"
                    anchors.fill: parent
                    visible: dialog.controller.totals[1] > 0
                    clip: true
                    model: dialog.controller.fileRows
                    onContentYChanged: if (contentY + height >= contentHeight - 100) dialog.controller.showMore(1)
                    footer: ArchiveMoreButton {
                        width: ListView.view.width
                        shown: dialog.controller.hasMore[1]
                        text: "Tải thêm tệp tin"
                        onClicked: dialog.controller.showMore(1)
                    }
                    delegate: RowLayout {
                        id: fileRow
                        required property var modelData
                        required property int index
                        objectName: "mediaFile_" + index
                        width: ListView.view.width
                        spacing: 10
                        Rectangle {
                            implicitWidth: 40
                            implicitHeight: 40
                            radius: 8
                            color: Theme.accentSurface
                            Text {
                                objectName: "mediaFileBadge"
                                anchors.centerIn: parent
                                text: fileRow.modelData.badge
                                textFormat: Text.PlainText
                                color: Theme.accentText
                                font: Theme.labelSmall
                            }
                        }
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 0
                            Text {
                                Layout.fillWidth: true
                                text: fileRow.modelData.name
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                color: Theme.textPrimary
                                font: Theme.bodyMedium
                            }
                            Text {
                                text: fileRow.modelData.detail
                                textFormat: Text.PlainText
                                color: Theme.textSecondary
                                font: Theme.bodySmall
                            }
                        }
                        MessageDialogButton {
                            text: "↑ Xem gốc"
                            onClicked: dialog.jump(fileRow.modelData.eventId)
                        }
                    }
                }
            }

            // Links
            Item {
                ArchiveEmpty {
                    visible: dialog.controller.totals[2] === 0
                    icon: "link"
                    text: "Chưa có liên kết nào"
                }
                ListView {
                    objectName: "mediaGalleryLinks"
                    anchors.fill: parent
                    visible: dialog.controller.totals[2] > 0
                    clip: true
                    model: dialog.controller.linkRows
                    onContentYChanged: if (contentY + height >= contentHeight - 100) dialog.controller.showMore(2)
                    footer: ArchiveMoreButton {
                        width: ListView.view.width
                        shown: dialog.controller.hasMore[2]
                        text: "Tải thêm liên kết"
                        onClicked: dialog.controller.showMore(2)
                    }
                    delegate: ItemDelegate {
                        id: linkRow
                        required property var modelData
                        required property int index
                        objectName: "mediaLink_" + index
                        width: ListView.view.width
                        onClicked: dialog.controller.openLink(modelData.url)
                        contentItem: RowLayout {
                            spacing: 8
                            VeskaIcon { implicitWidth: 20; implicitHeight: 20; name: "link"; color: Theme.primary }
                            ColumnLayout {
                                Layout.fillWidth: true
                                spacing: 0
                                Text {
                                    objectName: "mediaLinkUrl"
                                    Layout.fillWidth: true
                                    text: linkRow.modelData.url
                                    textFormat: Text.PlainText
                                    elide: Text.ElideRight
                                    font.underline: true
                                    font.family: Theme.fontFamily
                                    font.pixelSize: 14
                                    color: Theme.accentText
                                }
                                Text {
                                    text: linkRow.modelData.detail
                                    textFormat: Text.PlainText
                                    color: Theme.textSecondary
                                    font: Theme.bodySmall
                                }
                            }
                            ToolButton {
                                objectName: "mediaLinkCopy"
                                ToolTip.text: "Sao chép liên kết"
                                ToolTip.visible: hovered
                                contentItem: VeskaIcon { implicitWidth: 18; implicitHeight: 18; name: "copy"; color: Theme.textSecondary }
                                onClicked: dialog.controller.copyLink(dialog.context, linkRow.modelData.url)
                            }
                            ToolButton {
                                ToolTip.text: "Mở liên kết"
                                ToolTip.visible: hovered
                                contentItem: VeskaIcon { implicitWidth: 18; implicitHeight: 18; name: "open_in_new"; color: Theme.textSecondary }
                                onClicked: dialog.controller.openLink(linkRow.modelData.url)
                            }
                            ToolButton {
                                text: "Xem gốc"
                                onClicked: dialog.jump(linkRow.modelData.eventId)
                            }
                        }
                    }
                }
            }

            // Polls
            Item {
                ArchiveEmpty {
                    visible: dialog.controller.totals[3] === 0
                    icon: "bubble_chart"
                    text: "Chưa có cuộc bình chọn nào trong phòng"
                    actionText: "Tạo bình chọn mới"
                    onActionTriggered: { dialog.close(); dialog.createPollRequested() }
                }
                ListView {
                    objectName: "mediaGalleryPolls"
                    anchors.fill: parent
                    visible: dialog.controller.totals[3] > 0
                    clip: true
                    spacing: 8
                    model: dialog.controller.pollRows
                    delegate: ArchivePollCard {
                        required property var modelData
                        required property int index
                        objectName: "mediaPoll_" + index
                        width: ListView.view.width
                        poll: modelData
                        onJumpRequested: dialog.jump(modelData.eventId)
                    }
                }
            }

            // Tasks
            Item {
                ArchiveEmpty {
                    visible: dialog.controller.totals[4] === 0
                    icon: "task_alt"
                    text: "Chưa có nhiệm vụ hoặc lịch hẹn nào trong phòng"
                    actionText: "Tạo nhiệm vụ mới"
                    onActionTriggered: { dialog.close(); dialog.createTaskRequested() }
                }
                ListView {
                    objectName: "mediaGalleryTasks"
                    anchors.fill: parent
                    visible: dialog.controller.totals[4] > 0
                    clip: true
                    spacing: 8
                    model: dialog.controller.taskRows
                    delegate: ArchiveTaskRow {
                        required property var modelData
                        required property int index
                        objectName: "mediaTask_" + index
                        width: ListView.view.width
                        task: modelData
                        onToggleRequested: dialog.controller.toggleTask(modelData.eventId)
                        onJumpRequested: dialog.jump(modelData.eventId)
                    }
                }
            }
        }
    }
}
