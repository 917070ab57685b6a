import QtQuick
import QtQuick.Layouts
import Tessaly.App

// A small bold grey caption in capitals over a rounded card with a thin border.
ColumnLayout {
    id: section

    property string caption
    default property alias content: body.data

    Layout.fillWidth: true
    spacing: 8

    Text {
        Layout.leftMargin: 4
        text: section.caption
        textFormat: Text.PlainText
        color: Theme.textSecondary
        font.family: Theme.fontFamily
        font.pixelSize: 12
        font.bold: true
        font.capitalization: Font.AllUppercase
    }

    Rectangle {
        Layout.fillWidth: true
        implicitHeight: body.implicitHeight
        radius: 14
        color: Theme.surface
        border.width: 1
        border.color: Theme.border
        clip: true

        ColumnLayout {
            id: body
            width: parent.width
            spacing: 0
        }
    }
}
