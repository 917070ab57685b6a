import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App

// A switch row: the title above a smaller grey subtitle, the switch at the
// end in the theme's primary colour.
SettingsRow {
    id: row

    property string title
    property string subtitle
    property bool value
    signal switched(bool on)

    onClicked: if (toggle.enabled) row.switched(!row.value)

    contentItem: RowLayout {
        spacing: 12
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Text {
                objectName: row.objectName + "_title"
                Layout.fillWidth: true
                text: row.title
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.family: Theme.fontFamily
                font.pixelSize: 14
                color: row.enabled ? Theme.textPrimary : Theme.textTertiary
            }
            Text {
                objectName: row.objectName + "_subtitle"
                Layout.fillWidth: true
                visible: row.subtitle.length > 0
                text: row.subtitle
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.family: Theme.fontFamily
                font.pixelSize: 12
                color: Theme.textSecondary
            }
        }
        Switch {
            id: toggle
            objectName: row.objectName + "_switch"
            checked: row.value
            palette.highlight: Theme.primary
            onToggled: row.switched(checked)
        }
    }
}
