import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets

// One entry of the wall's sheets: an icon, a title and an optional subtitle
// on one line; red for what cannot be taken back.
ItemDelegate {
    id: entry

    property string iconName
    property string title
    property string subtitle
    property bool danger: false

    Layout.fillWidth: true
    leftPadding: 20
    rightPadding: 20
    topPadding: 10
    bottomPadding: 10
    background: Rectangle { color: entry.down || entry.hovered ? Theme.accentSurface : "transparent" }

    contentItem: RowLayout {
        spacing: 16
        VeskaIcon {
            Layout.preferredWidth: 22
            Layout.preferredHeight: 22
            name: entry.iconName
            color: entry.danger ? "#EF4444" : Theme.textPrimary
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Text {
                objectName: "entryTitle"
                Layout.fillWidth: true
                text: entry.title
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: entry.danger ? "#EF4444" : Theme.textPrimary
                font.family: Theme.fontFamily
                font.pixelSize: 15
                font.weight: Font.Medium
            }
            Text {
                objectName: "entrySubtitle"
                Layout.fillWidth: true
                visible: entry.subtitle !== ""
                text: entry.subtitle
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                color: Theme.textSecondary
                font.family: Theme.fontFamily
                font.pixelSize: 12
            }
        }
    }
}
