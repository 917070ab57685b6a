import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Chat

// The @mention candidates above the field; no space unless there are some.
Rectangle {
    id: panel
    objectName: "chatMentionPanel"

    required property ChatComposerController controller

    visible: controller.mentionOpen
    implicitHeight: visible ? Math.min(180, header.height + list.contentHeight + 1) : 0
    radius: 8
    color: Theme.surface
    border.color: Theme.border

    Label {
        id: header
        width: parent.width
        padding: 6
        text: "⌨ Enter / Tab chọn nhanh • ↑ ↓ di chuyển • Esc đóng"
        font.pixelSize: 11
        color: Theme.textSecondary
    }
    ListView {
        id: list
        anchors.top: header.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        clip: true
        model: panel.controller.mentionCandidates
        currentIndex: panel.controller.mentionSelectedIndex
        onCurrentIndexChanged: positionViewAtIndex(currentIndex, ListView.Contain)
        delegate: ItemDelegate {
            id: row
            required property var modelData
            required property int index
            objectName: "chatMention_" + index
            width: ListView.view.width
            highlighted: index === panel.controller.mentionSelectedIndex
            background: Rectangle {
                color: row.highlighted ? Theme.primaryLight : "transparent"
                Rectangle { width: parent.width; height: 1; color: Theme.border; visible: row.index > 0 }
            }
            contentItem: RowLayout {
                spacing: 8
                Rectangle {
                    visible: row.modelData.special
                    width: 28
                    height: 28
                    radius: 14
                    color: "#FEF3C7"
                    Label { anchors.centerIn: parent; text: "📣"; font.pixelSize: 14 }
                }
                VeskaAvatar {
                    visible: !row.modelData.special
                    size: 28
                    name: row.modelData.title
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 0
                    Label {
                        objectName: "chatMentionTitle"
                        text: row.modelData.title
                        textFormat: Text.PlainText
                        font.bold: true
                        color: row.modelData.special ? "#D97706" : Theme.textPrimary
                        elide: Text.ElideRight
                        Layout.fillWidth: true
                    }
                    Label {
                        objectName: "chatMentionSubtitle"
                        visible: text !== ""
                        text: row.modelData.subtitle
                        textFormat: Text.PlainText
                        font.pixelSize: 11
                        color: Theme.textSecondary
                        elide: Text.ElideRight
                        Layout.fillWidth: true
                    }
                }
            }
            onClicked: panel.controller.selectMention(row.modelData.tapName)
        }
    }
}
