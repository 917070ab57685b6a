import QtQuick
import QtQuick.Layouts
import Tessaly.App

// One legal document: its name and what it covers, and the way to read it all.
RowLayout {
    id: row
    property string title
    property string subtitle
    signal opened()

    Layout.fillWidth: true
    spacing: 12

    ColumnLayout {
        Layout.fillWidth: true
        spacing: 2
        Text {
            Layout.fillWidth: true
            text: row.title
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: Theme.textPrimary
            font.family: Theme.fontFamily
            font.pixelSize: 14
            font.weight: Font.DemiBold
        }
        Text {
            Layout.fillWidth: true
            text: row.subtitle
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: Theme.textSecondary
            font.family: Theme.fontFamily
            font.pixelSize: 12
        }
    }
    TextLinkButton {
        objectName: row.objectName + "Open"
        text: "Xem toàn văn"
        onClicked: row.opened()
    }
}
