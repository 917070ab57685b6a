import QtQuick
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets

// In place of the composer where only admins and editors post.
Rectangle {
    id: card

    // GroupWallController.
    required property var wall

    implicitHeight: row.implicitHeight + 24
    radius: 16
    color: Theme.isDark ? Qt.rgba(0.98, 0.75, 0.14, 0.12) : "#FFFBEB"
    border.color: "#FCD34D"

    RowLayout {
        id: row
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        anchors.margins: 12
        spacing: 10
        VeskaIcon { name: "campaign"; color: "#D97706"; width: 22; height: 22; Layout.alignment: Qt.AlignTop }
        Text {
            objectName: "wallAnnouncementNotice"
            Layout.fillWidth: true
            text: card.wall.texts.announcementNotice
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: Theme.textPrimary
            font.family: Theme.fontFamily
            font.pixelSize: 13
        }
    }
}
