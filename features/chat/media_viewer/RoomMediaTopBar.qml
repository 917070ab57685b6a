import QtQuick
import QtQuick.Controls
import Tessaly.App
import Tessaly.Chat
import Tessaly.Widgets

// The room media viewer's top bar: back, who sent the item and when, the
// counter, and the actions on the item shown.
Item {
    id: bar

    // The controller's current item.
    property var current: ({})

    signal backRequested()
    signal rotateRequested()
    signal aiRequested()
    signal copyRequested()
    signal downloadRequested()
    signal shareRequested()
    signal infoRequested()

    implicitHeight: row.implicitHeight + 24

    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0; color: Qt.rgba(0, 0, 0, 0.75) }
            GradientStop { position: 1; color: "transparent" }
        }
    }

    Row {
        id: row
        x: 8
        y: 8
        width: parent.width - 16
        spacing: 4

        GlassIconButton { objectName: "room_media_back_button"; iconName: "arrow_back"; tooltip: "Quay lại"; iconSize: 20; anchors.verticalCenter: parent.verticalCenter; onClicked: bar.backRequested() }
        Column {
            width: row.width - 44 - actions.width - 2 * row.spacing
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2
            Text {
                objectName: "roomMediaSender"
                width: parent.width
                text: bar.current.senderName || ""
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.family: Theme.fontFamily
                font.pixelSize: 14
                font.bold: true
                color: "white"
            }
            Row {
                spacing: 8
                Text {
                    objectName: "roomMediaTime"
                    anchors.verticalCenter: parent.verticalCenter
                    text: bar.current.timeText || ""
                    textFormat: Text.PlainText
                    font.family: Theme.fontFamily
                    font.pixelSize: 11
                    color: Qt.rgba(1, 1, 1, 0.7)
                }
                Rectangle {
                    anchors.verticalCenter: parent.verticalCenter
                    width: counter.implicitWidth + 12
                    height: 18
                    radius: 9
                    color: Qt.rgba(1, 1, 1, 0.15)
                    Text {
                        id: counter
                        objectName: "roomMediaCounter"
                        anchors.centerIn: parent
                        text: bar.current.counterText || ""
                        textFormat: Text.PlainText
                        font.family: Theme.fontFamily
                        font.pixelSize: 11
                        color: "white"
                    }
                }
            }
        }
        Row {
            id: actions
            anchors.verticalCenter: parent.verticalCenter
            spacing: 4
            GlassIconButton { objectName: "room_media_rotate_button"; iconName: "rotate_right"; tooltip: "Xoay 90°"; iconSize: 20; onClicked: bar.rotateRequested() }
            GlassIconButton { objectName: "room_media_ai_button"; iconName: "auto_awesome"; tooltip: "Hỏi AI"; iconSize: 20; onClicked: bar.aiRequested() }
            GlassIconButton { objectName: "room_media_copy_button"; iconName: "copy"; tooltip: "Sao chép (Ctrl+C)"; iconSize: 20; visible: bar.current.isImageType === true; onClicked: bar.copyRequested() }
            GlassIconButton { objectName: "room_media_download_button"; iconName: "download"; tooltip: "Tải về máy"; iconSize: 20; onClicked: bar.downloadRequested() }
            GlassIconButton { objectName: "room_media_share_button"; iconName: "share"; tooltip: "Chia sẻ"; iconSize: 20; onClicked: bar.shareRequested() }
            GlassIconButton { objectName: "room_media_info_button"; iconName: "info_outline"; tooltip: "Thông tin chi tiết"; iconSize: 20; onClicked: bar.infoRequested() }
        }
    }
}
