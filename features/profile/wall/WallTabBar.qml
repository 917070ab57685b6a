import QtQuick
import QtQuick.Controls
import Tessaly.App

// The four tabs under the header; on the wide layout it closes the header's card.
Rectangle {
    id: bar

    property bool isMe: false
    property bool wide: false
    property int currentIndex: 0

    signal selected(int index)

    readonly property var labels: ["Bài viết", "Ảnh", isMe ? "Bạn bè" : "Nhóm chung", "Giới thiệu"]

    implicitHeight: 48
    color: Theme.isDark ? "#1E293B" : "white"
    radius: wide ? 20 : 0
    border.width: wide ? 1 : 0
    border.color: Theme.border

    // Square upper corners, with the card's side borders only.
    Rectangle {
        visible: bar.wide
        width: parent.width
        height: 20
        color: bar.color
        Rectangle { width: 1; height: parent.height; color: Theme.border }
        Rectangle { anchors.right: parent.right; width: 1; height: parent.height; color: Theme.border }
    }
    Rectangle { visible: !bar.wide; anchors.bottom: parent.bottom; width: parent.width; height: 1; color: Theme.border }

    Row {
        anchors.fill: parent
        anchors.leftMargin: 1
        anchors.rightMargin: 1
        Repeater {
            model: bar.labels
            AbstractButton {
                id: tab
                required property int index
                required property string modelData
                objectName: "wallTab" + index
                text: modelData
                width: (bar.width - 2) / 4
                height: bar.height
                checked: bar.currentIndex === index
                onClicked: bar.selected(index)
                contentItem: Text {
                    text: tab.text
                    textFormat: Text.PlainText
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    color: tab.checked ? Theme.accentText : Theme.textSecondary
                    font.pixelSize: 14
                    font.weight: tab.checked ? Font.Bold : Font.Medium
                    elide: Text.ElideRight
                }
                background: Item {
                    Rectangle {
                        visible: tab.checked
                        anchors.bottom: parent.bottom
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: parent.width * 0.6
                        height: 3
                        color: Theme.primary
                    }
                }
            }
        }
    }
}
