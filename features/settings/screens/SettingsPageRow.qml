import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets

// A row of the small settings pages: an icon in the primary colour, the
// title, an optional value text and a chevron.
ItemDelegate {
    id: row

    property string iconName
    property string title
    property string value

    Layout.fillWidth: true
    padding: 14
    contentItem: RowLayout {
        spacing: 14
        VeskaIcon {
            Layout.preferredWidth: 22
            Layout.preferredHeight: 22
            name: row.iconName
            color: Theme.primary
        }
        Text {
            objectName: "pageRowTitle"
            Layout.fillWidth: true
            text: row.title
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: Theme.textPrimary
            font.family: Theme.fontFamily
            font.pixelSize: 15
        }
        Text {
            objectName: "pageRowValue"
            visible: row.value !== ""
            text: row.value
            textFormat: Text.PlainText
            color: Theme.textSecondary
            font: Theme.bodyMedium
        }
        VeskaIcon {
            Layout.preferredWidth: 18
            Layout.preferredHeight: 18
            name: "chevron_right"
            color: Theme.textTertiary
        }
    }
}
