import QtQuick
import QtQuick.Controls
import Tessaly.App
import Tessaly.Widgets

// Who reacted to a message, one row per reaction key.
Popup {
    id: sheet
    objectName: "reactionUsersSheet"

    // Maps of key, count, heart and names, as the chips have them.
    property var reactions: []

    function show(reactions) {
        sheet.reactions = reactions
        open()
    }

    parent: Overlay.overlay
    modal: true
    focus: true
    x: 0
    y: parent ? parent.height - height : 0
    width: parent ? parent.width : 0
    height: Math.min(content.implicitHeight + 24, parent ? parent.height * 0.8 : 480)
    padding: 12
    Overlay.modal: Rectangle { color: "transparent" }
    background: Rectangle {
        color: Theme.isDark ? "#1E293B" : "white"
        radius: 16
        Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 16; color: parent.color }
    }

    contentItem: Column {
        id: content
        spacing: 8
        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 36
            height: 4
            radius: 2
            color: Theme.border
        }
        Item {
            width: parent.width
            height: 36
            Text {
                objectName: "reactionUsersTitle"
                anchors.verticalCenter: parent.verticalCenter
                text: "Người bày tỏ cảm xúc"
                font: Theme.titleMedium
                color: Theme.textPrimary
            }
            ToolButton {
                objectName: "reactionUsersClose"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                text: "✕"
                Accessible.name: "Đóng"
                onClicked: sheet.close()
            }
        }
        ListView {
            objectName: "reactionUsersList"
            width: parent.width
            height: Math.min(contentHeight, 360)
            interactive: contentHeight > height
            clip: true
            model: sheet.reactions
            delegate: Row {
                id: entry
                required property var modelData
                required property int index
                objectName: "reactionUsersRow_" + index
                width: ListView.view.width
                height: 52
                spacing: 12
                Rectangle {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 36
                    height: 36
                    radius: 18
                    color: Theme.isDark ? Qt.rgba(1, 1, 1, 0.08) : "#F1F5F9"
                    VeskaIcon {
                        visible: entry.modelData.heart
                        anchors.centerIn: parent
                        width: 18
                        height: 18
                        name: "favorite"
                        color: "#EF4444"
                    }
                    Text {
                        visible: !entry.modelData.heart
                        anchors.centerIn: parent
                        text: entry.modelData.key
                        textFormat: Text.PlainText
                        font.pointSize: 14
                    }
                }
                Column {
                    anchors.verticalCenter: parent.verticalCenter
                    width: entry.width - 48
                    Text {
                        textFormat: Text.PlainText
                        objectName: "reactionUsersNames"
                        width: parent.width
                        elide: Text.ElideRight
                        text: entry.modelData.names.length > 0 ? entry.modelData.names.join(", ")
                                                               : entry.modelData.count + " người"
                        font.family: Theme.fontFamily
                        font.pixelSize: 14
                        font.weight: Font.DemiBold
                        color: Theme.textPrimary
                    }
                    Text {
                        objectName: "reactionUsersCount"
                        text: entry.modelData.count + " lượt bày tỏ cảm xúc"
                        textFormat: Text.PlainText
                        font: Theme.bodySmall
                        color: Theme.textSecondary
                    }
                }
            }
        }
    }
}
