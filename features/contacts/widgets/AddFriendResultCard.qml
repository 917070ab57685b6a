import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets

// One found user with the three ways to reach him.
Rectangle {
    id: card

    property string userId
    property string name
    property string avatarUrl
    signal profileRequested()
    signal wallRequested()
    signal friendRequested()
    signal chatRequested()

    implicitHeight: column.implicitHeight + 28
    radius: 16
    color: Theme.surface
    border.color: Theme.border

    component CardButton: Button {
        id: button
        property color fill: "transparent"
        property color ink: Theme.primary
        Layout.fillWidth: true
        Layout.preferredWidth: 1
        implicitHeight: 38
        font.family: Theme.fontFamily
        font.pixelSize: 13
        font.weight: Font.DemiBold
        background: Rectangle {
            radius: 10
            color: button.fill
            border.width: button.fill.a === 0 ? 1 : 0
            border.color: button.ink
        }
        contentItem: Text {
            text: button.text
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            color: button.fill.a === 0 ? button.ink : "white"
            font: button.font
        }
    }

    ColumnLayout {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 14
        spacing: 12
        RowLayout {
            Layout.fillWidth: true
            spacing: 12
            VeskaAvatar {
                id: avatar
                objectName: "resultAvatar"
                size: 52
                avatarUrl: card.avatarUrl
                name: card.name
                TapHandler { onTapped: card.profileRequested() }
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                Text {
                    objectName: "resultName"
                    Layout.fillWidth: true
                    text: card.name
                    textFormat: Text.PlainText
                    maximumLineCount: 1
                    elide: Text.ElideRight
                    color: Theme.textPrimary
                    font.family: Theme.fontFamily
                    font.pixelSize: 16
                    font.weight: Font.Bold
                }
                Text {
                    objectName: "resultUserId"
                    Layout.fillWidth: true
                    text: card.userId
                    textFormat: Text.PlainText
                    maximumLineCount: 1
                    elide: Text.ElideRight
                    color: Theme.textSecondary
                    font.family: Theme.fontFamily
                    font.pixelSize: 13
                }
            }
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            CardButton {
                objectName: "resultProfile"
                text: "Hồ sơ"
                onClicked: card.wallRequested()
            }
            CardButton {
                objectName: "resultAddFriend"
                text: "Kết bạn"
                ink: "#10B981"
                onClicked: card.friendRequested()
            }
            CardButton {
                objectName: "resultMessage"
                text: "Nhắn tin"
                fill: Theme.primary
                onClicked: card.chatRequested()
            }
        }
    }
}
