import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.Widgets
import Tessaly.App

// The choice of a public or private space, or the search for public ones.
Popup {
    id: dialog
    objectName: "createSpaceDialog"

    property var labels: ({})
    signal visibilityChosen(bool isPublic)
    signal searchChosen()

    parent: Overlay.overlay
    modal: true
    focus: true
    width: 460
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? (parent.height - height) / 2 : 0
    padding: 20
    background: Rectangle { color: Theme.surface; radius: 16 }

    component OptionCard: Rectangle {
        id: card
        property string icon
        property string title
        property string line
        signal chosen()
        Layout.fillWidth: true
        implicitHeight: cardRow.implicitHeight + 24
        radius: 12
        color: "transparent"
        border.width: 1
        border.color: Theme.border
        RowLayout {
            id: cardRow
            anchors.fill: parent
            anchors.margins: 12
            spacing: 12
            VeskaIcon { implicitWidth: 24; implicitHeight: 24; name: card.icon; color: Theme.primary }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                Text { text: card.title; textFormat: Text.PlainText; font.bold: true; font.pixelSize: 15; color: Theme.textPrimary }
                Text {
                    Layout.fillWidth: true
                    text: card.line
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font.pixelSize: 13
                    color: Theme.textSecondary
                }
            }
        }
        MouseArea { anchors.fill: parent; onClicked: card.chosen() }
    }

    contentItem: ColumnLayout {
        spacing: 12
        RowLayout {
            Layout.fillWidth: true
            Text {
                objectName: "createSpaceTitle"
                Layout.fillWidth: true
                text: dialog.labels.createSpace
                textFormat: Text.PlainText
                font.bold: true
                font.pixelSize: 18
                color: Theme.textPrimary
            }
            VeskaIcon {
                objectName: "createSpaceClose"
                implicitWidth: 24
                implicitHeight: 24
                name: "close"
                color: Theme.textSecondary
                MouseArea { anchors.fill: parent; onClicked: dialog.close() }
            }
        }
        Text {
            Layout.fillWidth: true
            text: dialog.labels.explanation
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: 13
            color: Theme.textSecondary
        }
        OptionCard {
            objectName: "createSpacePublic"
            icon: "language"
            title: dialog.labels["public"]
            line: dialog.labels.publicLine
            onChosen: {
                dialog.close()
                dialog.visibilityChosen(true)
            }
        }
        OptionCard {
            objectName: "createSpacePrivate"
            icon: "lock"
            title: dialog.labels["private"]
            line: dialog.labels.privateLine
            onChosen: {
                dialog.close()
                dialog.visibilityChosen(false)
            }
        }
        Button {
            objectName: "createSpaceSearch"
            Layout.fillWidth: true
            text: dialog.labels.searchSpaces
            onClicked: {
                dialog.close()
                dialog.searchChosen()
            }
        }
    }
}
