import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets

// A fixed sample poll of a group: nothing is read or sent, a tap only marks
// an option.
Rectangle {
    id: screen
    objectName: "groupPollScreen"

    property int markedIndex: -1
    readonly property var options: [{text: "Thứ 2", votes: 12}, {text: "Thứ 4", votes: 8},
                                    {text: "Thứ 6", votes: 15}, {text: "Cuối tuần", votes: 5}]
    readonly property int totalVotes: 40

    color: Theme.background

    VeskaAppBar {
        id: bar
        width: parent.width
        title: "Bình chọn nhóm"
    }
    Flickable {
        anchors.top: bar.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        contentHeight: card.height + 32
        Rectangle {
            id: card
            x: 16
            y: 16
            width: parent.width - 32
            height: column.implicitHeight + 32
            radius: 14
            color: Theme.surface
            border.color: Theme.border
            ColumnLayout {
                id: column
                x: 16
                y: 16
                width: parent.width - 32
                spacing: 12
                RowLayout {
                    spacing: 10
                    Rectangle {
                        width: 40
                        height: 40
                        radius: 20
                        color: Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, 0.15)
                        VeskaIcon { anchors.centerIn: parent; name: "groups"; width: 22; height: 22; color: Theme.primary }
                    }
                    Column {
                        Text { text: "Admin Nhóm"; font.bold: true; font.family: Theme.fontFamily; font.pixelSize: 14; color: Theme.textPrimary }
                        Text { text: "2 giờ trước"; font: Theme.bodySmall; color: Theme.textSecondary }
                    }
                }
                Text {
                    Layout.fillWidth: true
                    text: "Bạn muốn tổ chức họp nhóm vào ngày nào?"
                    wrapMode: Text.Wrap
                    font.family: Theme.fontFamily
                    font.pixelSize: 16
                    font.bold: true
                    color: Theme.textPrimary
                }
                Repeater {
                    model: screen.options
                    delegate: Rectangle {
                        id: tile
                        required property var modelData
                        required property int index
                        readonly property real share: modelData.votes / screen.totalVotes
                        objectName: "groupPollOption_" + index
                        Layout.fillWidth: true
                        implicitHeight: tileColumn.implicitHeight + 20
                        radius: 10
                        color: "transparent"
                        border.width: screen.markedIndex === index ? 2 : 1
                        border.color: screen.markedIndex === index ? Theme.primary : Theme.border
                        Column {
                            id: tileColumn
                            x: 12
                            y: 10
                            width: parent.width - 24
                            spacing: 6
                            Item {
                                width: parent.width
                                height: optionText.implicitHeight
                                Text { id: optionText; text: tile.modelData.text; textFormat: Text.PlainText; font: Theme.bodyLarge; color: Theme.textPrimary }
                                Text {
                                    objectName: "groupPollPercent_" + tile.index
                                    anchors.right: parent.right
                                    text: Math.round(tile.share * 100) + "%"
                                    textFormat: Text.PlainText
                                    font.bold: true
                                    font.family: Theme.fontFamily
                                    font.pixelSize: 14
                                    color: Theme.accentText
                                }
                            }
                            Rectangle {
                                width: parent.width
                                height: 6
                                radius: 3
                                color: Theme.border
                                Rectangle { width: parent.width * tile.share; height: parent.height; radius: 3; color: Theme.primary }
                            }
                            Text { text: tile.modelData.votes + " phiếu"; textFormat: Text.PlainText; font: Theme.bodySmall; color: Theme.textSecondary }
                        }
                        TapHandler { onTapped: screen.markedIndex = tile.index }
                    }
                }
                Text { objectName: "groupPollTotal"; text: "Tổng: 40 phiếu"; font: Theme.bodySmall; color: Theme.textSecondary }
            }
        }
    }
}
