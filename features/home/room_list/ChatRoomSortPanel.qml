import QtQuick
import QtQuick.Controls
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Home

// The five orders, the two switches and the reset of the room lists' sort.
Flickable {
    id: panel

    signal closeRequested()

    readonly property color accent: Theme.primary
    contentHeight: content.implicitHeight + 28
    implicitHeight: contentHeight
    implicitWidth: 348
    clip: true
    boundsBehavior: Flickable.StopAtBounds

    ChatRoomSortController { id: sort }

    Column {
        id: content
        x: 14
        y: 12
        width: panel.width - 28
        spacing: 6

        Row {
            width: parent.width
            spacing: 8
            Rectangle {
                width: 30
                height: 30
                radius: 8
                color: Qt.rgba(panel.accent.r, panel.accent.g, panel.accent.b, 0.12)
                VeskaIcon {
                    anchors.centerIn: parent
                    width: 18
                    height: 18
                    name: "swap_vert"
                    color: panel.accent
                }
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - 30 - resetButton.width - closeButton.width - 24
                text: "Sắp xếp cuộc hội thoại"
                font.pixelSize: 15
                font.bold: true
                color: Theme.textPrimary
                elide: Text.ElideRight
            }
            Button {
                id: resetButton
                objectName: "chat_room_sort_reset_button"
                visible: sort.sortActive
                width: visible ? implicitWidth : 0
                anchors.verticalCenter: parent.verticalCenter
                flat: true
                text: "Đặt lại"
                onClicked: sort.resetToDefault()
            }
            ToolButton {
                id: closeButton
                objectName: "chat_room_sort_close_button"
                anchors.verticalCenter: parent.verticalCenter
                icon.source: "qrc:/qt/qml/Tessaly/Widgets/icons/close.svg"
                ToolTip.visible: hovered
                ToolTip.text: "Đóng"
                onClicked: panel.closeRequested()
            }
        }

        Text {
            text: "THỨ TỰ HIỂN THỊ"
            font.pixelSize: 11
            font.bold: true
            font.letterSpacing: 0.8
            color: Theme.textSecondary
        }

        Repeater {
            model: sort.modes
            delegate: Rectangle {
                id: modeTile
                required property var modelData
                readonly property bool selected: modelData.name === sort.mode
                objectName: "chat_room_sort_mode_" + modelData.name
                width: content.width
                height: 52
                radius: 10
                color: selected ? Qt.rgba(panel.accent.r, panel.accent.g, panel.accent.b, Theme.isDark ? 0.18 : 0.09)
                                : "transparent"
                Behavior on color { ColorAnimation { duration: 200 } }

                VeskaIcon {
                    id: modeIcon
                    anchors.left: parent.left
                    anchors.leftMargin: 10
                    anchors.verticalCenter: parent.verticalCenter
                    width: 20
                    height: 20
                    name: modeTile.modelData.icon
                    color: modeTile.selected ? panel.accent : Theme.textSecondary
                }
                Column {
                    anchors.left: modeIcon.right
                    anchors.leftMargin: 10
                    anchors.right: radio.left
                    anchors.rightMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 2
                    Text {
                        width: parent.width
                        text: modeTile.modelData.label
                        textFormat: Text.PlainText
                        font.pixelSize: 13
                        font.weight: modeTile.selected ? Font.Bold : Font.DemiBold
                        color: modeTile.selected ? panel.accent : Theme.textPrimary
                        elide: Text.ElideRight
                    }
                    Text {
                        width: parent.width
                        text: modeTile.modelData.description
                        textFormat: Text.PlainText
                        font.pixelSize: 11
                        color: Theme.textSecondary
                        elide: Text.ElideRight
                    }
                }
                Rectangle {
                    id: radio
                    objectName: "radio"
                    anchors.right: parent.right
                    anchors.rightMargin: 10
                    anchors.verticalCenter: parent.verticalCenter
                    width: 18
                    height: 18
                    radius: 9
                    color: "transparent"
                    border.width: 2
                    border.color: modeTile.selected ? panel.accent : Theme.textTertiary
                    Rectangle {
                        anchors.centerIn: parent
                        visible: modeTile.selected
                        width: 9
                        height: 9
                        radius: 4.5
                        color: panel.accent
                    }
                }
                TapHandler { onTapped: sort.setMode(modeTile.modelData.name) }
            }
        }

        Rectangle {
            width: parent.width
            height: 1
            color: Theme.border
        }

        Text {
            text: "TÙY CHỈNH THÔNG MINH"
            font.pixelSize: 11
            font.bold: true
            font.letterSpacing: 0.8
            color: Theme.textSecondary
        }

        Repeater {
            model: [
                { key: "chat_room_sort_keep_pinned_switch", icon: "push_pin",
                  title: "Giữ cố định thứ tự phòng Đã ghim",
                  subtitle: "Không tự đảo vị trí các phòng ghim khi có tin mới" },
                { key: "chat_room_sort_deprioritize_muted_switch", icon: "notifications_off",
                  title: "Hạ ưu tiên phòng Đã tắt thông báo",
                  subtitle: "Đưa nhóm bot/cảnh báo tắt chuông xuống dưới" }
            ]
            delegate: Item {
                id: toggleTile
                required property var modelData
                required property int index
                readonly property bool value: index === 0 ? sort.keepPinnedOrder : sort.deprioritizeMuted
                function change(next) {
                    if (index === 0)
                        sort.setKeepPinnedOrder(next)
                    else
                        sort.setDeprioritizeMuted(next)
                }
                objectName: modelData.key
                width: content.width
                height: 50

                TapHandler { onTapped: toggleTile.change(!toggleTile.value) }
                VeskaIcon {
                    id: toggleIcon
                    anchors.left: parent.left
                    anchors.leftMargin: 10
                    anchors.verticalCenter: parent.verticalCenter
                    width: 18
                    height: 18
                    name: toggleTile.modelData.icon
                    color: toggleTile.value ? panel.accent : Theme.textTertiary
                }
                Column {
                    anchors.left: toggleIcon.right
                    anchors.leftMargin: 10
                    anchors.right: toggle.left
                    anchors.rightMargin: 6
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 2
                    Text {
                        width: parent.width
                        text: toggleTile.modelData.title
                        textFormat: Text.PlainText
                        font.pixelSize: 13
                        font.weight: Font.DemiBold
                        color: Theme.textPrimary
                        elide: Text.ElideRight
                    }
                    Text {
                        width: parent.width
                        text: toggleTile.modelData.subtitle
                        textFormat: Text.PlainText
                        font.pixelSize: 11
                        color: Theme.textSecondary
                        elide: Text.ElideRight
                    }
                }
                Switch {
                    id: toggle
                    objectName: "switch"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    scale: 0.82
                    checked: toggleTile.value
                    onToggled: {
                        toggleTile.change(checked)
                        checked = Qt.binding(() => toggleTile.value)
                    }
                }
            }
        }
    }
}
