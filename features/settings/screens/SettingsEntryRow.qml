import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets

// An entry row: title, optional grey subtitle and end text, and a chevron
// only when it opens something.
SettingsRow {
    id: row

    property string title
    property string subtitle
    property string trailingText
    property string glyph
    property bool danger: false
    property bool opens: false
    readonly property color tone: row.danger ? Theme.error : Theme.textPrimary

    hoverEnabled: row.opens

    contentItem: RowLayout {
        spacing: 12
        VeskaIcon {
            visible: row.glyph.length > 0
            implicitWidth: 22
            implicitHeight: 22
            name: row.glyph
            color: row.danger ? Theme.error : Theme.primary
        }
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
                font.bold: row.danger
                color: row.tone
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
        Text {
            objectName: row.objectName + "_value"
            visible: row.trailingText.length > 0
            text: row.trailingText
            textFormat: Text.PlainText
            font.family: Theme.fontFamily
            font.pixelSize: 13
            color: Theme.textSecondary
        }
        VeskaIcon {
            objectName: row.objectName + "_chevron"
            visible: row.opens
            implicitWidth: 20
            implicitHeight: 20
            name: "chevron_right"
            color: row.danger ? Theme.error : Theme.textTertiary
        }
    }
}
