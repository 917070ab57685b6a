import QtQuick
import Tessaly.App
import Tessaly.Widgets

// The card that points to the AI assistant.
Rectangle {
    id: card
    objectName: "discoverAssistantCard"
    property var texts: ({})
    signal tried()

    height: 168
    radius: 20
    gradient: Gradient {
        orientation: Gradient.Horizontal
        GradientStop { position: 0; color: "#0066FF" }
        GradientStop { position: 1; color: "#6600FF" }
    }

    VeskaIcon {
        id: robot
        anchors.right: parent.right
        anchors.rightMargin: 20
        anchors.verticalCenter: parent.verticalCenter
        width: 88
        height: 88
        name: "smart_toy"
        color: Qt.rgba(1, 1, 1, 0.85)
    }

    Column {
        anchors.left: parent.left
        anchors.leftMargin: 20
        anchors.right: robot.left
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8

        Rectangle {
            width: badge.implicitWidth + 16
            height: 22
            radius: 11
            color: Qt.rgba(1, 1, 1, 0.22)
            Text {
                id: badge
                objectName: "discoverBadgeNew"
                anchors.centerIn: parent
                text: (card.texts.badgeNew || "").toUpperCase()
                textFormat: Text.PlainText
                color: "white"
                font.family: Theme.fontFamily
                font.pixelSize: 11
                font.weight: Font.Bold
            }
        }
        Text {
            objectName: "discoverAssistantTitle"
            width: parent.width
            text: card.texts.assistantTitle || ""
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: "white"
            font.family: Theme.fontFamily
            font.pixelSize: 19
            font.weight: Font.Bold
        }
        Text {
            width: parent.width
            text: card.texts.assistantText || ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            color: Qt.rgba(1, 1, 1, 0.9)
            font.family: Theme.fontFamily
            font.pixelSize: 13
        }
        Rectangle {
            objectName: "discoverTryNow"
            width: tryRow.implicitWidth + 24
            height: 32
            radius: 16
            color: "white"
            Row {
                id: tryRow
                anchors.centerIn: parent
                spacing: 6
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: card.texts.tryNow || ""
                    textFormat: Text.PlainText
                    color: "#0066FF"
                    font.family: Theme.fontFamily
                    font.pixelSize: 13
                    font.weight: Font.DemiBold
                }
                VeskaIcon {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 16
                    height: 16
                    name: "arrow_forward"
                    color: "#0066FF"
                }
            }
            TapHandler { onTapped: card.tried() }
        }
    }
}
