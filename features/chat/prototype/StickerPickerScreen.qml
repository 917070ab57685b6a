import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Chat

// Four tabs of sample stickers in a panel of half the screen; a tap closes
// with "sticker_", the tab, "_" and the tile (both from 0).
PrototypeScreen {
    id: screen
    objectName: "stickerPickerScreen"

    readonly property var stickers: ["😀", "😂", "🥰", "😎", "🎉", "\u2764\uFE0F", "👍", "🔥"]

    showBar: false
    color: Qt.rgba(0, 0, 0, 0.4)

    // A tap above the panel goes back without a sticker.
    MouseArea {
        objectName: "stickerPickerOutside"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: panel.top
        onClicked: screen.finish(undefined)
    }

    Rectangle {
        id: panel
        objectName: "stickerPickerPanel"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: Math.round(screen.height / 2)
        radius: 20
        color: Theme.surface
        Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 20; color: parent.color }

        ColumnLayout {
            anchors.fill: parent
            anchors.topMargin: 8
            spacing: 4
            Rectangle {
                Layout.alignment: Qt.AlignHCenter
                implicitWidth: 40
                implicitHeight: 4
                radius: 2
                color: Theme.border
            }
            TabBar {
                id: tabs
                objectName: "stickerPickerTabs"
                Layout.fillWidth: true
                background: null
                Repeater {
                    model: ["mood", "star", "pets", "face"]
                    ChatTabButton {
                        required property string modelData
                        required property int index
                        objectName: "stickerPickerTab_" + index
                        glyph: modelData
                    }
                }
            }
            StackLayout {
                Layout.fillWidth: true
                Layout.fillHeight: true
                currentIndex: tabs.currentIndex
                Repeater {
                    model: 4
                    GridView {
                        id: grid
                        required property int index
                        readonly property int tab: index
                        objectName: "stickerPickerPage_" + index
                        clip: true
                        leftMargin: 4
                        rightMargin: 4
                        topMargin: 4
                        bottomMargin: 4
                        cellWidth: Math.floor((width - 8) / 4)
                        cellHeight: cellWidth
                        model: 20
                        delegate: Item {
                            id: cell
                            required property int index
                            width: grid.cellWidth
                            height: grid.cellHeight
                            AbstractButton {
                                objectName: "sticker_" + cell.index
                                anchors.fill: parent
                                anchors.margins: 4
                                readonly property string sticker: screen.stickers[cell.index % 8]
                                background: Rectangle { radius: 12; color: Theme.background }
                                contentItem: Text {
                                    text: parent.sticker
                                    textFormat: Text.PlainText
                                    horizontalAlignment: Text.AlignHCenter
                                    verticalAlignment: Text.AlignVCenter
                                    font.pixelSize: 32
                                    font.family: Theme.emojiFontFamily
                                }
                                onClicked: screen.finish("sticker_" + grid.tab + "_" + cell.index)
                            }
                        }
                    }
                }
            }
        }
    }
}
