import QtQuick
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets

// One action of the backup page: icon, title, subtitle and a chevron; a
// destructive one is red. A divider is only a line between the actions.
Rectangle {
    id: tile

    property string iconName
    property string title
    property string subtitle
    property bool destructive: false
    property bool divider: false
    signal activated()

    implicitHeight: divider ? 1 : row.implicitHeight + 28
    radius: divider ? 0 : 12
    color: divider ? Theme.border : area.containsMouse ? Qt.alpha(Theme.primary, 0.05) : Theme.surface
    border.color: divider ? "transparent" : Theme.border

    RowLayout {
        id: row
        visible: !tile.divider
        anchors.fill: parent
        anchors.margins: 14
        spacing: 14
        VeskaIcon {
            implicitWidth: 24
            implicitHeight: 24
            name: tile.iconName
            color: tile.destructive ? Theme.error : Theme.primary
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Text {
                Layout.fillWidth: true
                wrapMode: Text.Wrap
                text: tile.title
                textFormat: Text.PlainText
                font.family: Theme.fontFamily
                font.pixelSize: 14
                font.weight: tile.destructive ? Font.DemiBold : Font.Medium
                color: tile.destructive ? Theme.error : Theme.textPrimary
            }
            Text {
                Layout.fillWidth: true
                wrapMode: Text.Wrap
                text: tile.subtitle
                textFormat: Text.PlainText
                font.family: Theme.fontFamily
                font.pixelSize: 12
                color: Theme.textSecondary
            }
        }
        VeskaIcon { implicitWidth: 18; implicitHeight: 18; name: "chevron_right"; color: Theme.textSecondary }
    }

    MouseArea {
        id: area
        enabled: !tile.divider
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: tile.activated()
    }
}
