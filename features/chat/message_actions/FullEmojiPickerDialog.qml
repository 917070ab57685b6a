import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Chat

// The full emoji picker for further reactions: six tabs and a search by
// Vietnamese or English words. Every tap hands its emoji on and the picker
// stays open, so several can be given in a row. A centred dialog in a wide
// window, a bottom sheet otherwise.
Popup {
    id: picker
    objectName: "fullEmojiPicker"

    readonly property bool asDialog: parent ? parent.width > 600 : false

    signal emojiSelected(string emoji)

    // Opens with the first tab and an empty search.
    function show() {
        search.text = ""
        tabs.currentIndex = 0
        open()
    }

    parent: Overlay.overlay
    modal: true
    focus: true
    padding: 0
    width: parent ? (asDialog ? 460 : parent.width) : 0
    height: parent ? (asDialog ? 480 : Math.round(parent.height * 0.65)) : 0
    x: parent ? (asDialog ? Math.round((parent.width - width) / 2) : 0) : 0
    y: parent ? (asDialog ? Math.round((parent.height - height) / 2) : parent.height - height) : 0
    onClosed: search.text = ""

    background: Rectangle {
        color: Theme.isDark ? "#1E293B" : "#FFFFFF"
        radius: picker.asDialog ? 20 : 24
        // The sheet rounds only its top corners.
        Rectangle {
            visible: !picker.asDialog
            anchors.bottom: parent.bottom
            width: parent.width
            height: 24
            color: parent.color
        }
    }

    FullEmojiPickerState {
        id: pickerState
        searchText: search.text
    }

    contentItem: ColumnLayout {
        spacing: 0
        RowLayout {
            Layout.fillWidth: true
            Layout.margins: 12
            Layout.bottomMargin: 4
            spacing: 8
            VeskaIcon {
                implicitWidth: 22
                implicitHeight: 22
                name: "add_reaction"
                color: Theme.primary
            }
            Text {
                objectName: "fullEmojiPickerTitle"
                Layout.fillWidth: true
                text: "Chọn biểu tượng cảm xúc"
                elide: Text.ElideRight
                font.family: Theme.fontFamily
                font.pixelSize: 16
                font.bold: true
                color: Theme.textPrimary
            }
            ToolButton {
                objectName: "fullEmojiPickerClose"
                ToolTip.visible: hovered
                ToolTip.text: "Đóng"
                Accessible.name: "Đóng"
                contentItem: VeskaIcon { implicitWidth: 20; implicitHeight: 20; name: "close"; color: Theme.textSecondary }
                onClicked: picker.close()
            }
            // The sheet goes away when its header is dragged down.
            DragHandler {
                enabled: !picker.asDialog
                target: null
                xAxis.enabled: false
                onActiveChanged: if (!active && translation.y > 80) picker.close()
            }
        }
        TextField {
            id: search
            objectName: "fullEmojiPickerSearch"
            Layout.fillWidth: true
            Layout.leftMargin: 12
            Layout.rightMargin: 12
            leftPadding: 36
            rightPadding: text.length > 0 ? 36 : 12
            placeholderText: "Tìm kiếm emoji (ví dụ: cuoi, tim, like, fire...)"
            placeholderTextColor: Theme.textTertiary
            color: Theme.textPrimary
            font.family: Theme.fontFamily
            background: Rectangle {
                radius: 12
                color: Theme.isDark ? "#0F172A" : "#F1F5F9"
                border.color: search.activeFocus ? Theme.primary : "transparent"
            }
            VeskaIcon {
                x: 10
                anchors.verticalCenter: parent.verticalCenter
                width: 18
                height: 18
                name: "search"
                color: Theme.textSecondary
            }
            ToolButton {
                objectName: "fullEmojiPickerClear"
                visible: search.text.length > 0
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                contentItem: VeskaIcon { implicitWidth: 16; implicitHeight: 16; name: "close"; color: Theme.textSecondary }
                onClicked: search.text = ""
            }
        }
        TabBar {
            id: tabs
            objectName: "fullEmojiPickerTabs"
            Layout.fillWidth: true
            Layout.topMargin: 8
            visible: pickerState.query === ""
            background: null
            Repeater {
                model: pickerState.tabs
                ChatTabButton {
                    required property string modelData
                    required property int index
                    objectName: "fullEmojiPickerTab_" + index
                    width: implicitWidth
                    text: modelData
                }
            }
        }
        Rectangle {
            Layout.fillWidth: true
            Layout.topMargin: pickerState.query === "" ? 0 : 8
            implicitHeight: 1
            color: Theme.border
        }
        StackLayout {
            objectName: "fullEmojiPickerPages"
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: pickerState.query === ""
            currentIndex: tabs.currentIndex
            Repeater {
                model: pickerState.tabs
                EmojiGrid {
                    required property int index
                    objectName: "fullEmojiPickerPage_" + index
                    emoji: pickerState.emojiOf(index)
                    onPicked: emoji => picker.emojiSelected(emoji)
                }
            }
        }
        EmojiGrid {
            objectName: "fullEmojiPickerResults"
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: pickerState.query !== "" && pickerState.results.length > 0
            emoji: pickerState.results
            onPicked: emoji => picker.emojiSelected(emoji)
        }
        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: pickerState.query !== "" && pickerState.results.length === 0
            Text {
                objectName: "fullEmojiPickerNoMatch"
                anchors.centerIn: parent
                text: "Không tìm thấy emoji phù hợp"
                font.family: Theme.fontFamily
                font.pixelSize: 14
                color: Theme.textSecondary
            }
        }
    }

    // Six square cells a row, 8 apart, 12 around the grid: every cell
    // carries the gap on its right and below it, so the far margins are 4.
    component EmojiGrid: GridView {
        id: grid
        property var emoji: []
        signal picked(string emoji)
        clip: true
        leftMargin: 12
        rightMargin: 4
        topMargin: 12
        bottomMargin: 4
        cellWidth: Math.floor((width - 16) / 6)
        cellHeight: cellWidth
        boundsBehavior: Flickable.StopAtBounds
        model: emoji
        delegate: Component {
            Item {
                id: cell
                required property string modelData
                required property int index
                width: grid.cellWidth
                height: grid.cellHeight
                AbstractButton {
                    objectName: "emojiCell_" + cell.index
                    readonly property string emoji: cell.modelData
                    width: cell.width - 8
                    height: width
                    hoverEnabled: true
                    background: Rectangle {
                        radius: 10
                        color: parent.hovered ? (Theme.isDark ? "#334155" : "#F1F5F9") : "transparent"
                    }
                    contentItem: Text {
                        text: cell.modelData
                        textFormat: Text.PlainText
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        font.pixelSize: 26
                        // The colour emoji font; the platform falls back to its own where it lacks it.
                        font.family: Theme.emojiFontFamily
                    }
                    onClicked: grid.picked(cell.modelData)
                }
            }
        }
    }
}
