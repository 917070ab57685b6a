import QtQuick
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets

// An entry of the share sheet: an icon, its title and an optional grey line below.
Item {
    id: row

    property string icon
    property string title
    property string subtitle
    signal chosen()

    implicitHeight: content.implicitHeight + 20

    Rectangle { anchors.fill: parent; color: hover.hovered ? Theme.background : "transparent" }
    RowLayout {
        id: content
        anchors.verticalCenter: parent.verticalCenter
        x: 16
        width: parent.width - 32
        spacing: 14
        VeskaIcon { name: row.icon; color: Theme.textPrimary; width: 22; height: 22 }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Text {
                Layout.fillWidth: true
                text: row.title
                textFormat: Text.PlainText
                color: Theme.textPrimary
                font.family: Theme.fontFamily
                font.pixelSize: 15
            }
            Text {
                objectName: "shareActionSubtitle"
                Layout.fillWidth: true
                visible: row.subtitle !== ""
                text: row.subtitle
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                color: Theme.textSecondary
                font.family: Theme.fontFamily
                font.pixelSize: 12
            }
        }
    }
    HoverHandler { id: hover; cursorShape: Qt.PointingHandCursor }
    TapHandler { onTapped: row.chosen() }
}
