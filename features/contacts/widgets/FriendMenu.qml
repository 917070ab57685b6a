import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets

// The sheet of one friend's actions; each entry closes it first.
Popup {
    id: sheet

    // matrixId, displayName and avatarUrl of the friend.
    property var friendRow: ({})
    signal chatRequested()
    signal profileRequested()
    signal unfriendRequested()

    parent: Overlay.overlay
    x: 0
    y: parent ? parent.height - height : 0
    width: parent ? parent.width : 0
    modal: true
    padding: 8
    Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, 0.4) }
    background: Rectangle {
        color: Theme.background
        radius: 16
        // Only the top corners round.
        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: parent.radius
            color: parent.color
        }
    }

    component Entry: ItemDelegate {
        id: entry
        property string iconName
        property color tint: Theme.textPrimary
        Layout.fillWidth: true
        contentItem: RowLayout {
            spacing: 16
            VeskaIcon {
                Layout.preferredWidth: 22
                Layout.preferredHeight: 22
                name: entry.iconName
                color: entry.tint
            }
            Text {
                Layout.fillWidth: true
                text: entry.text
                textFormat: Text.PlainText
                color: entry.tint
                font.family: Theme.fontFamily
                font.pixelSize: 15
            }
        }
    }

    contentItem: ColumnLayout {
        spacing: 0
        Entry {
            objectName: "friendMenuChat"
            iconName: "chat_bubble_outline"
            text: "Nhắn tin"
            onClicked: {
                sheet.close()
                sheet.chatRequested()
            }
        }
        Entry {
            objectName: "friendMenuProfile"
            iconName: "person"
            text: "Xem trang cá nhân"
            onClicked: {
                sheet.close()
                sheet.profileRequested()
            }
        }
        Entry {
            objectName: "friendMenuUnfriend"
            iconName: "remove_circle_outline"
            tint: Theme.error
            text: "Hủy kết nối"
            onClicked: {
                sheet.close()
                sheet.unfriendRequested()
            }
        }
    }
}
