import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Chat

// The group's media album with sample photos, videos and files; nothing in
// it belongs to the group yet.
PrototypeScreen {
    id: screen
    objectName: "groupMediaAlbumScreen"

    property string groupId

    title: "Media nhóm"

    ColumnLayout {
        anchors.fill: parent
        spacing: 0
        TabBar {
            id: tabs
            objectName: "groupMediaAlbumTabs"
            Layout.fillWidth: true
            background: Rectangle { color: Theme.surface }
            Repeater {
                model: ["Ảnh", "Video", "File"]
                ChatTabButton {
                    required property string modelData
                    required property int index
                    objectName: "groupMediaAlbumTab_" + index
                    text: modelData
                }
            }
        }
        StackLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            currentIndex: tabs.currentIndex

            SampleTileGrid {
                objectName: "groupMediaAlbumPhotos"
                columns: 3
                count: 30
                delegate: SampleTile {
                    id: photo
                    objectName: "albumPhoto_" + index
                    SamplePicture { anchors.fill: parent; variation: photo.index }
                }
            }
            SampleTileGrid {
                objectName: "groupMediaAlbumVideos"
                columns: 2
                aspect: 16 / 9
                count: 10
                delegate: SampleTile {
                    id: film
                    objectName: "albumVideo_" + index
                    SamplePicture { anchors.fill: parent; video: true; variation: 100 + film.index }
                    VeskaIcon {
                        anchors.centerIn: parent
                        width: 48
                        height: 48
                        name: "play_circle"
                        color: "white"
                    }
                    SampleBadge {
                        anchors.right: parent.right
                        anchors.bottom: parent.bottom
                        anchors.margins: 6
                        text: "1:30"
                    }
                }
            }
            ListView {
                objectName: "groupMediaAlbumFiles"
                clip: true
                model: 15
                delegate: ItemDelegate {
                    id: fileRow
                    required property int index
                    objectName: "albumFile_" + index
                    width: ListView.view.width
                    contentItem: RowLayout {
                        spacing: 12
                        Rectangle {
                            implicitWidth: 48
                            implicitHeight: 48
                            radius: 10
                            color: Qt.rgba(0.23, 0.51, 0.96, 0.12)
                            VeskaIcon { anchors.centerIn: parent; width: 26; height: 26; name: "insert_drive_file"; color: "#3B82F6" }
                        }
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 2
                            Text {
                                objectName: "albumFileTitle"
                                text: "Document_" + (fileRow.index + 1) + ".pdf"
                                textFormat: Text.PlainText
                                font.family: Theme.fontFamily
                                font.pixelSize: 15
                                color: Theme.textPrimary
                            }
                            Text {
                                text: "2.5 MB • Hôm qua"
                                font.family: Theme.fontFamily
                                font.pixelSize: 12
                                color: Theme.textSecondary
                            }
                        }
                        // Sample rows hold no file to fetch.
                        ToolButton {
                            objectName: "albumFileDownload"
                            Accessible.name: "Tải về"
                            contentItem: VeskaIcon { implicitWidth: 22; implicitHeight: 22; name: "download"; color: Theme.textSecondary }
                        }
                    }
                }
            }
        }
    }
}
