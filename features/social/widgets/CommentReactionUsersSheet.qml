import QtQuick
import QtQuick.Controls
import Tessaly.App
import Tessaly.Widgets

// Who reacted to a comment and with what, in the order they did.
Popup {
    id: sheet

    required property var actions
    required property var labels
    property var comment: ({})
    property var users: []
    readonly property var texts: labels.texts

    function openFor(row) {
        comment = row
        users = actions.reactionUsers(row.id)
        open()
    }

    objectName: "commentReactorsSheet"
    parent: Overlay.overlay
    modal: true
    width: parent ? Math.min(parent.width, 560) : 0
    height: parent ? Math.min(parent.height * 0.7, column.implicitHeight + 24) : 0
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? parent.height - height : 0
    padding: 12
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    background: Rectangle { color: Theme.surface; radius: 16 }

    contentItem: Column {
        id: column
        spacing: 8

        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 40
            height: 4
            radius: 2
            color: Theme.border
        }
        Item {
            width: parent.width
            height: title.implicitHeight
            Text {
                id: title
                objectName: "reactorsTitle"
                text: sheet.texts.reactorsTitle
                textFormat: Text.PlainText
                color: Theme.textPrimary
                font.family: Theme.fontFamily
                font.pixelSize: 16
                font.weight: Font.Bold
            }
            Text {
                objectName: "reactorsCount"
                anchors.right: parent.right
                text: String(sheet.comment.likesCount ?? 0)
                textFormat: Text.PlainText
                color: Theme.accentText
                font.family: Theme.fontFamily
                font.pixelSize: 16
                font.weight: Font.Bold
            }
        }
        Rectangle { width: parent.width; height: 1; color: Theme.border }
        Text {
            objectName: "reactorsSummary"
            visible: sheet.users.length === 0
            text: String(sheet.comment.likesCount ?? 0) + sheet.texts.reactorsSuffix
            textFormat: Text.PlainText
            color: Theme.textSecondary
            font.family: Theme.fontFamily
            font.pixelSize: 14
        }
        ListView {
            objectName: "reactorsList"
            visible: sheet.users.length > 0
            width: parent.width
            height: Math.min(contentHeight, (sheet.parent ? sheet.parent.height * 0.7 : 400) - 80)
            clip: true
            model: sheet.users
            delegate: Row {
                id: user
                required property var modelData
                objectName: "reactor_" + modelData.userId
                width: ListView.view.width
                height: 52
                spacing: 12
                Item {
                    width: 40
                    height: 40
                    anchors.verticalCenter: parent.verticalCenter
                    VeskaAvatar {
                        size: 40
                        avatarUrl: user.modelData.avatarUrl
                        name: user.modelData.name
                    }
                    CommentReactionSymbol {
                        objectName: "reactorBadge"
                        anchors.right: parent.right
                        anchors.bottom: parent.bottom
                        emoji: user.modelData.symbol
                        heart: user.modelData.heart
                        size: user.modelData.heart ? 13 : 14
                    }
                }
                Column {
                    anchors.verticalCenter: parent.verticalCenter
                    Text {
                        objectName: "reactorName"
                        text: user.modelData.name
                        textFormat: Text.PlainText
                        color: Theme.textPrimary
                        font.family: Theme.fontFamily
                        font.pixelSize: 14
                        font.weight: Font.DemiBold
                    }
                    Text {
                        objectName: "reactorLabel"
                        text: user.modelData.label
                        textFormat: Text.PlainText
                        color: user.modelData.color !== "" ? user.modelData.color : Theme.accentText
                        font.family: Theme.fontFamily
                        font.pixelSize: 12
                    }
                }
            }
        }
    }
}
