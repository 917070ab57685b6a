import QtQuick
import QtQuick.Controls
import Tessaly.App
import Tessaly.Widgets

// A post's event: its title, time and place, the answers so far, and the
// reader's going and interested buttons, which exclude each other.
Rectangle {
    id: block

    required property var event
    required property var labels

    signal answered(string answer)

    readonly property color violet: "#7C3AED"
    readonly property color amber: "#F59E0B"

    implicitHeight: content.implicitHeight + 24
    radius: 12
    border.color: Qt.alpha(violet, 0.45)
    gradient: Gradient {
        orientation: Gradient.Horizontal
        GradientStop { position: 0; color: Qt.alpha(block.violet, Theme.isDark ? 0.16 : 0.07) }
        GradientStop { position: 1; color: Qt.alpha(Theme.primary, Theme.isDark ? 0.10 : 0.04) }
    }

    component AnswerButton: Button {
        id: button
        property bool chosen
        property color tone
        property string iconName
        implicitHeight: 34
        leftPadding: 10
        rightPadding: 10
        background: Rectangle {
            radius: 8
            color: button.chosen ? button.tone : "transparent"
            border.color: button.tone
        }
        contentItem: Row {
            spacing: 4
            VeskaIcon {
                anchors.verticalCenter: parent.verticalCenter
                width: 16
                height: 16
                name: button.iconName
                color: button.chosen ? "white" : button.tone
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: button.text
                textFormat: Text.PlainText
                color: button.chosen ? "white" : button.tone
                font.family: Theme.fontFamily
                font.pixelSize: 13
                font.weight: Font.DemiBold
            }
        }
    }

    Column {
        id: content
        x: 12
        y: 12
        width: parent.width - 24
        spacing: 8

        Row {
            width: parent.width
            spacing: 10
            Rectangle {
                width: 40
                height: 40
                radius: 10
                color: block.violet
                VeskaIcon { anchors.centerIn: parent; width: 22; height: 22; name: "event"; color: "white" }
            }
            Column {
                width: parent.width - 50
                spacing: 2
                Text {
                    objectName: "eventTitle"
                    width: parent.width
                    text: block.event.title ?? ""
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: Theme.textPrimary
                    font.family: Theme.fontFamily
                    font.pixelSize: 15
                    font.bold: true
                }
                Text {
                    objectName: "eventWhen"
                    width: parent.width
                    text: block.event.when ?? ""
                    textFormat: Text.PlainText
                    color: Theme.textSecondary
                    font.family: Theme.fontFamily
                    font.pixelSize: 13
                }
            }
        }
        Row {
            visible: (block.event.location ?? "") !== ""
            spacing: 4
            VeskaIcon { width: 16; height: 16; name: "location_on"; color: Theme.textSecondary }
            Text {
                objectName: "eventLocation"
                text: block.event.location ?? ""
                textFormat: Text.PlainText
                color: Theme.textSecondary
                font.family: Theme.fontFamily
                font.pixelSize: 13
            }
        }
        Item {
            width: parent.width
            height: Math.max(summary.implicitHeight, buttons.height)
            Text {
                id: summary
                objectName: "eventSummary"
                anchors.left: parent.left
                anchors.right: buttons.left
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                text: block.event.summary ?? ""
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: Theme.textSecondary
                font.family: Theme.fontFamily
                font.pixelSize: 12
            }
            Row {
                id: buttons
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                spacing: 6
                AnswerButton {
                    objectName: "eventGoing"
                    chosen: block.event.going === true
                    tone: Theme.primary
                    iconName: chosen ? "check_circle" : "event"
                    text: chosen ? (block.labels.eventGoing ?? "") : (block.labels.eventGo ?? "")
                    onClicked: block.answered("going")
                }
                AnswerButton {
                    objectName: "eventInterested"
                    chosen: block.event.interested === true
                    tone: block.amber
                    iconName: chosen ? "star" : "star_border"
                    text: block.labels.eventInterested ?? ""
                    onClicked: block.answered("interested")
                }
            }
        }
    }
}
