import QtQuick
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets

// A wall without posts.
Rectangle {
    id: card

    // GroupWallController.
    required property var wall

    signal composeRequested()

    implicitHeight: column.implicitHeight + 48
    radius: 16
    color: Theme.surface
    border.color: Theme.border

    ColumnLayout {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        anchors.margins: 24
        spacing: 10
        VeskaIcon {
            Layout.alignment: Qt.AlignHCenter
            name: card.wall.pageMode ? "campaign" : "dynamic_feed"
            color: Theme.textSecondary
            width: 52
            height: 52
        }
        Text {
            objectName: "wallEmptyTitle"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: card.wall.texts.emptyTitle.arg(card.wall.displayName)
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: Theme.textPrimary
            font.family: Theme.fontFamily
            font.pixelSize: 15
            font.bold: true
        }
        Text {
            objectName: "wallEmptyBody"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: card.wall.texts.emptyBody
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: Theme.textSecondary
            font.family: Theme.fontFamily
            font.pixelSize: 13
        }
        AppButton {
            objectName: "wallFirstPostButton"
            visible: card.wall.canPost
            Layout.alignment: Qt.AlignHCenter
            highlighted: true
            text: card.wall.texts.firstPost
            onClicked: card.composeRequested()
        }
    }
}
