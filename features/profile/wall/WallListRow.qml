import QtQuick
import QtQuick.Controls
import Tessaly.App
import Tessaly.Widgets

// A rounded row of the friends or shared groups tab: avatar, name and a
// second line, with the row's buttons at its end.
Rectangle {
    id: row

    property string avatarUrl
    property string name
    property string detail
    property real avatarSize: 42
    default property alias trailing: buttons.data

    signal tapped()

    implicitHeight: avatarSize + 20
    radius: 12
    color: Theme.isDark ? "#1E293B" : "white"
    border.color: Theme.border

    TapHandler { onTapped: row.tapped() }

    VeskaAvatar {
        id: avatar
        x: 10
        anchors.verticalCenter: parent.verticalCenter
        size: row.avatarSize
        avatarUrl: row.avatarUrl
        name: row.name
    }
    Column {
        anchors.left: avatar.right
        anchors.leftMargin: 10
        anchors.right: buttons.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2
        Text {
            objectName: "rowName"
            width: parent.width
            text: row.name
            textFormat: Text.PlainText
            color: Theme.textPrimary
            font.pixelSize: 14
            font.bold: true
            elide: Text.ElideRight
            maximumLineCount: 1
        }
        Text {
            objectName: "rowDetail"
            width: parent.width
            text: row.detail
            textFormat: Text.PlainText
            color: Theme.textSecondary
            font.pixelSize: 12
            elide: Text.ElideRight
        }
    }
    Row {
        id: buttons
        anchors.right: parent.right
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        spacing: 6
    }
}
