import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Settings
import Tessaly.Widgets

// "Giao diện & Font chữ": theme mode and preset, font, text size, accent,
// chat wallpaper, bubble corners and the chat switches, with a live preview.
Item {
    id: screen
    objectName: "appearanceSettingsScreen"

    AppearanceSettingsController {
        id: controller
        objectName: "appearanceController"
        view: screen
    }
    BrightnessColors { id: colours }

    readonly property var bubbleOptions: [
        { label: "Cổ điển (8px)", radius: 8 },
        { label: "Chuẩn (16px)", radius: 16 },
        { label: "Viên thuốc (22px)", radius: 22 }
    ]
    readonly property var sizeLabels: ["Nhỏ (90%)", "Vừa (100%)", "Lớn (110%)", "Rất lớn (120%)"]

    Rectangle {
        anchors.fill: parent
        color: colours.page
    }

    VeskaAppBar {
        id: bar
        width: parent.width
        title: L10n.appearanceFonts
    }

    Flickable {
        id: scroller
        objectName: "appearanceScroller"
        anchors.top: bar.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        contentHeight: column.implicitHeight + 48
        clip: true
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: column
            width: Math.min(820, scroller.width - 32)
            x: (scroller.width - width) / 2
            y: 16
            spacing: 10

            AppearancePreviewCard { controller: controller }

            AppearanceHeading { icon: "settings"; text: "Chế độ hiển thị" }
            AppearanceCard {
                AppearanceChoiceTile {
                    objectName: "modeSystem"
                    firstRow: true
                    glyph: "settings"
                    title: "Hệ thống (Tự động)"
                    subtitle: "Tự động chuyển sáng / tối theo thiết bị"
                    chosen: controller.themeMode === 0
                    onChose: controller.chooseSystemMode()
                }
                AppearanceChoiceTile {
                    objectName: "modeLight"
                    glyph: "visibility"
                    title: "Giao diện Sáng"
                    subtitle: "Tươi sáng, rõ ràng, dễ nhìn ban ngày"
                    chosen: controller.themeMode === 1
                    onChose: controller.chooseLight()
                }
                AppearanceChoiceTile {
                    objectName: "modeDark"
                    glyph: "visibility_off"
                    title: "Giao diện Tối"
                    subtitle: "Dịu mắt, tiết kiệm pin khi dùng ban đêm"
                    chosen: controller.themeMode === 2
                    onChose: controller.chooseDark()
                }
            }

            AppearanceHeading {
                icon: "palette"
                text: "Kho giao diện & Phong cách"
                AppearanceTextButton {
                    objectName: "themeStoreAll"
                    text: "Xem tất cả"
                    onClicked: AppRouter.push("/settings/theme-store")
                }
            }
            AppearanceCard {
                AppearanceChoiceTile {
                    objectName: "themeStoreCard"
                    firstRow: true
                    glyph: "palette"
                    title: "Chọn phong cách của bạn"
                    subtitle: "Đã áp dụng: " + controller.presetName
                    emptyCircle: false
                    onChose: AppRouter.push("/settings/theme-store")
                    VeskaIcon {
                        anchors.right: parent.right
                        anchors.rightMargin: 12
                        anchors.verticalCenter: parent.verticalCenter
                        width: 20
                        height: 20
                        name: "chevron_right"
                        color: colours.secondary
                    }
                }
            }
            AppearancePresetStrip { controller: controller }

            AppearanceHeading { icon: "text_snippet"; text: "Bộ font chữ" }
            Text {
                Layout.fillWidth: true
                text: "Chọn font chữ phù hợp với gu thẩm mỹ và phong cách làm việc của bạn"
                wrapMode: Text.Wrap
                color: colours.secondary
                font.family: Theme.fontFamily
                font.pixelSize: 12
            }
            AppearanceCard {
                Repeater {
                    model: controller.fontOptions
                    delegate: AppearanceChoiceTile {
                        required property var modelData
                        required property int index
                        objectName: "font_" + modelData.family
                        firstRow: index === 0
                        title: modelData.label
                        titleFamily: modelData.appliedFamily
                        subtitle: modelData.description
                        chosen: modelData.family === controller.fontFamily
                        onChose: controller.setFontFamily(modelData.family)
                    }
                }
            }

            AppearanceHeading { icon: "zoom_in"; text: "Kích thước chữ" }
            AppearanceCard {
                padding: 16
                RowLayout {
                    Layout.fillWidth: true
                    Text {
                        Layout.fillWidth: true
                        text: "Cỡ chữ hiển thị"
                        color: colours.text
                        font.family: Theme.fontFamily
                        font.pixelSize: 14
                    }
                    Text {
                        objectName: "sizeLabel"
                        text: controller.sizeLabel
                        textFormat: Text.PlainText
                        color: Theme.accentText
                        font.family: Theme.fontFamily
                        font.pixelSize: 14
                        font.bold: true
                    }
                }
                RowLayout {
                    Layout.fillWidth: true
                    Text { text: "A"; color: colours.secondary; font.pixelSize: 12 }
                    Slider {
                        objectName: "sizeSlider"
                        Layout.fillWidth: true
                        from: 0.9
                        to: 1.2
                        stepSize: 0.1
                        snapMode: Slider.SnapAlways
                        value: controller.fontSizeScale
                        onMoved: controller.setFontSizeScale(Math.round(value * 10) / 10)
                        onPressedChanged: controller.setDragging(pressed)
                    }
                    Text { text: "A"; color: colours.secondary; font.pixelSize: 22 }
                }
                RowLayout {
                    Layout.fillWidth: true
                    Repeater {
                        model: screen.sizeLabels
                        delegate: Text {
                            required property string modelData
                            Layout.fillWidth: true
                            horizontalAlignment: Text.AlignHCenter
                            text: modelData
                            textFormat: Text.PlainText
                            color: colours.secondary
                            font.family: Theme.fontFamily
                            font.pixelSize: 11
                        }
                    }
                }
            }

            AppearanceHeading { icon: "palette"; text: "Màu chủ đạo (Accent Color)" }
            AppearanceCard {
                padding: 16
                Flow {
                    Layout.fillWidth: true
                    spacing: 10
                    Repeater {
                        model: controller.accentOptions
                        delegate: Rectangle {
                            id: chip
                            required property var modelData
                            required property int index
                            readonly property bool selected: index === controller.accentColorIndex
                            objectName: "accent_" + index
                            implicitWidth: chipRow.implicitWidth + 20
                            implicitHeight: 34
                            radius: 17
                            color: selected ? Qt.rgba(modelData.color.r, modelData.color.g, modelData.color.b, 0.15)
                                            : "transparent"
                            border.width: selected ? 2 : 1
                            border.color: selected ? modelData.color : colours.divider
                            RowLayout {
                                id: chipRow
                                anchors.centerIn: parent
                                spacing: 6
                                Rectangle {
                                    implicitWidth: 18
                                    implicitHeight: 18
                                    radius: 9
                                    color: chip.modelData.color
                                    VeskaIcon {
                                        anchors.centerIn: parent
                                        visible: chip.selected
                                        width: 12
                                        height: 12
                                        name: "check"
                                        color: "white"
                                    }
                                }
                                Text {
                                    text: chip.modelData.name
                                    textFormat: Text.PlainText
                                    color: colours.text
                                    font.family: Theme.fontFamily
                                    font.pixelSize: 12
                                    font.bold: chip.selected
                                }
                            }
                            MouseArea {
                                anchors.fill: parent
                                onClicked: controller.setAccentColor(chip.index)
                            }
                        }
                    }
                }
            }

            AppearanceHeading { icon: "image"; text: "Hình nền đoạn chat" }
            AppearanceWallpaperSection { controller: controller }

            AppearanceHeading { icon: "chat_bubble_outline"; text: "Kiểu bo góc bong bóng tin nhắn" }
            RowLayout {
                Layout.fillWidth: true
                spacing: 10
                Repeater {
                    model: screen.bubbleOptions
                    delegate: Rectangle {
                        id: option
                        required property var modelData
                        readonly property bool selected: controller.bubbleRadius === modelData.radius
                        objectName: "bubble_" + modelData.radius
                        Layout.fillWidth: true
                        implicitHeight: 76
                        radius: 14
                        color: colours.card
                        border.width: selected ? 2 : 1
                        border.color: selected ? Theme.primary : colours.divider
                        ColumnLayout {
                            anchors.centerIn: parent
                            spacing: 8
                            Rectangle {
                                Layout.alignment: Qt.AlignHCenter
                                implicitWidth: 38
                                implicitHeight: 24
                                radius: Math.min(12, option.modelData.radius)
                                color: Theme.primary
                            }
                            Text {
                                text: option.modelData.label
                                textFormat: Text.PlainText
                                color: option.selected ? Theme.accentText : colours.text
                                font.family: Theme.fontFamily
                                font.pixelSize: 12
                                font.bold: option.selected
                            }
                        }
                        MouseArea {
                            anchors.fill: parent
                            onClicked: controller.setBubbleRadius(option.modelData.radius)
                        }
                    }
                }
            }

            AppearanceHeading { icon: "settings_outlined"; text: "Tùy chọn nâng cao" }
            AppearanceCard {
                AppearanceSwitchTile {
                    objectName: "quickReactionsSwitch"
                    firstRow: true
                    title: "Thanh cảm xúc nhanh trên tin nhắn"
                    subtitle: "Hiện nút thả Like và Reply nhanh ở góc tin nhắn"
                    checked: controller.quickReactions
                    onToggled: controller.toggleQuickReactions()
                }
                AppearanceSwitchTile {
                    objectName: "compactModeSwitch"
                    title: "Chế độ cô đọng (Compact Mode)"
                    subtitle: "Giảm khoảng cách dòng để xem được nhiều tin nhắn hơn"
                    checked: controller.compactMode
                    onToggled: controller.toggleCompactMode()
                }
            }
        }
    }
}
