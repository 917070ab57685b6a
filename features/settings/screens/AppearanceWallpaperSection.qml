import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Settings
import Tessaly.Widgets

// The chat wallpaper: an own picture with its opacity and blur, and the
// grid of preset colours and gradients.
ColumnLayout {
    id: section

    required property AppearanceSettingsController controller
    readonly property bool dark: Theme.isDark

    Layout.fillWidth: true
    spacing: 12

    BrightnessColors { id: colours }

    AppearanceCard {
        objectName: "customWallpaperCard"
        padding: 16

        RowLayout {
            Layout.fillWidth: true
            spacing: 10
            VeskaIcon {
                Layout.preferredWidth: 22
                Layout.preferredHeight: 22
                name: section.controller.hasCustomWallpaper ? "image" : "add"
                color: Theme.primary
            }
            Text {
                text: "Hình ảnh từ máy tính / điện thoại"
                color: colours.text
                font.family: Theme.fontFamily
                font.pixelSize: 14
                font.bold: true
            }
            Rectangle {
                objectName: "customWallpaperInUse"
                visible: section.controller.hasCustomWallpaper
                implicitWidth: inUse.implicitWidth + 12
                implicitHeight: 20
                radius: 10
                color: "#10B981"
                Text {
                    id: inUse
                    anchors.centerIn: parent
                    text: "ĐANG SỬ DỤNG"
                    color: "white"
                    font.pixelSize: 9
                    font.bold: true
                }
            }
            Item { Layout.fillWidth: true }
        }
        Text {
            objectName: "customWallpaperLine"
            Layout.fillWidth: true
            Layout.topMargin: 4
            text: section.controller.hasCustomWallpaper ? "Tùy chỉnh độ mờ & hiệu ứng cho hình nền bạn đã chọn"
                                                        : "Tải lên hình ảnh tùy ý từ thư viện làm hình nền khung chat"
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: colours.secondary
            font.family: Theme.fontFamily
            font.pixelSize: 12
        }
        AppearanceTextButton {
            objectName: "pickWallpaperButton"
            filled: true
            visible: !section.controller.hasCustomWallpaper
            Layout.fillWidth: true
            Layout.topMargin: 12
            text: "Chọn hình ảnh từ máy tính / thiết bị..."
            onClicked: section.controller.pickCustomImage()
        }
        RowLayout {
            visible: section.controller.hasCustomWallpaper
            Layout.fillWidth: true
            Layout.topMargin: 12
            spacing: 16

            Rectangle {
                objectName: "customWallpaperThumbnail"
                Layout.preferredWidth: 90
                Layout.preferredHeight: 130
                radius: 12
                clip: true
                color: section.dark ? "#0F172A" : "#EBF1F7"
                Image {
                    id: thumb
                    anchors.fill: parent
                    source: section.controller.customWallpaperSource
                    sourceSize.width: 160
                    fillMode: Image.PreserveAspectCrop
                    asynchronous: true
                }
                AppearanceBlurLayer {
                    anchors.fill: parent
                    source: thumb
                    sigma: section.controller.customWallpaperBlur
                }
                VeskaIcon {
                    anchors.centerIn: parent
                    visible: section.controller.customWallpaperSource === "" || thumb.status === Image.Error
                    width: 28
                    height: 28
                    name: section.controller.customWallpaperSource === "" ? "image" : "broken_image"
                    color: colours.secondary
                }
                Rectangle {
                    anchors.right: parent.right
                    anchors.top: parent.top
                    anchors.margins: 6
                    width: 20
                    height: 20
                    radius: 10
                    color: "#10B981"
                    VeskaIcon { anchors.centerIn: parent; width: 14; height: 14; name: "check"; color: "white" }
                }
            }

            ColumnLayout {
                Layout.fillWidth: true
                spacing: 6
                RowLayout {
                    Layout.fillWidth: true
                    Text {
                        Layout.fillWidth: true
                        text: "Độ đậm nền chat (Opacity)"
                        color: colours.text
                        font.family: Theme.fontFamily
                        font.pixelSize: 13
                    }
                    Text {
                        objectName: "opacityValue"
                        text: section.controller.opacityText
                        textFormat: Text.PlainText
                        color: Theme.accentText
                        font.family: Theme.fontFamily
                        font.pixelSize: 13
                        font.bold: true
                    }
                }
                Slider {
                    objectName: "opacitySlider"
                    Layout.fillWidth: true
                    from: 0.1
                    to: 1.0
                    value: section.controller.customWallpaperOpacity
                    onMoved: section.controller.setCustomWallpaperOpacity(value)
                    onPressedChanged: section.controller.setDragging(pressed)
                }
                RowLayout {
                    Layout.fillWidth: true
                    Text {
                        Layout.fillWidth: true
                        text: "Làm mờ hậu cảnh (Blur)"
                        color: colours.text
                        font.family: Theme.fontFamily
                        font.pixelSize: 13
                    }
                    Text {
                        objectName: "blurValue"
                        text: section.controller.blurText
                        textFormat: Text.PlainText
                        color: Theme.accentText
                        font.family: Theme.fontFamily
                        font.pixelSize: 13
                        font.bold: true
                    }
                }
                Slider {
                    objectName: "blurSlider"
                    Layout.fillWidth: true
                    from: 0
                    to: 15
                    value: section.controller.customWallpaperBlur
                    onMoved: section.controller.setCustomWallpaperBlur(value)
                    onPressedChanged: section.controller.setDragging(pressed)
                }
                RowLayout {
                    Layout.fillWidth: true
                    AppearanceTextButton {
                        objectName: "replaceWallpaperButton"
                        Layout.fillWidth: true
                        outlined: true
                        text: "Đổi ảnh khác"
                        onClicked: section.controller.pickCustomImage()
                    }
                    ToolButton {
                        id: remove
                        objectName: "removeWallpaperButton"
                        contentItem: VeskaIcon { name: "delete"; color: Theme.error }
                        onClicked: section.controller.removeCustomWallpaper()
                        PlainToolTip {
                            visible: remove.hovered
                            text: "Xóa ảnh nền này"
                        }
                    }
                }
            }
        }
    }

    AppearanceCard {
        objectName: "wallpaperPresetCard"
        padding: 16

        RowLayout {
            Layout.fillWidth: true
            Text {
                Layout.fillWidth: true
                text: "Bảng màu & Gradient mẫu có sẵn"
                color: colours.text
                font.family: Theme.fontFamily
                font.pixelSize: 14
                font.bold: true
            }
            AppearanceTextButton {
                objectName: "useWallpaperPresets"
                visible: section.controller.hasCustomWallpaper
                text: "Dùng mẫu sẵn"
                onClicked: section.controller.useWallpaperPresets()
            }
        }
        Grid {
            id: grid
            objectName: "wallpaperGrid"
            Layout.fillWidth: true
            Layout.topMargin: 12
            columns: 4
            spacing: 10
            readonly property real cellWidth: (width - 3 * spacing) / 4

            Repeater {
                model: section.controller.wallpapers
                delegate: Rectangle {
                    id: wallpaper
                    required property var modelData
                    readonly property var fill: section.dark ? modelData.dark : modelData.light
                    readonly property bool selected: !section.controller.hasCustomWallpaper
                                                     && modelData.id === section.controller.chatWallpaperId
                    objectName: "wallpaper_" + modelData.id
                    width: grid.cellWidth
                    height: grid.cellWidth / 0.85
                    radius: 12
                    clip: true
                    border.width: selected ? 3 : 1
                    border.color: selected ? Theme.primary : colours.divider
                    gradient: Gradient {
                        GradientStop { position: 0; color: wallpaper.fill.from }
                        GradientStop { position: 1; color: wallpaper.fill.to }
                    }
                    Rectangle {
                        anchors.bottom: parent.bottom
                        width: parent.width
                        height: 22
                        color: Qt.rgba(0, 0, 0, 0.55)
                        Text {
                            anchors.fill: parent
                            anchors.leftMargin: 4
                            anchors.rightMargin: 4
                            horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                            text: wallpaper.modelData.label
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            color: "white"
                            font.family: Theme.fontFamily
                            font.pixelSize: 10
                        }
                    }
                    Rectangle {
                        objectName: "wallpaperCheck"
                        visible: wallpaper.selected
                        anchors.right: parent.right
                        anchors.top: parent.top
                        anchors.margins: 6
                        width: 20
                        height: 20
                        radius: 10
                        color: Theme.primary
                        VeskaIcon { anchors.centerIn: parent; width: 14; height: 14; name: "check"; color: "white" }
                    }
                    MouseArea {
                        anchors.fill: parent
                        onClicked: section.controller.setChatWallpaper(wallpaper.modelData.id)
                    }
                }
            }
        }
    }
}
