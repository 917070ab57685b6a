import QtQuick
import QtQuick.Layouts
import Tessaly.App

// A caption, an optional grey description, and a card holding the rows
// placed inside it.
ColumnLayout {
    id: section

    property string caption
    property string description
    // Upper-case grey heading instead of the primary colour's caption.
    property bool quietCaption: false
    default property alias rows: card.data

    Layout.fillWidth: true
    spacing: 6

    Text {
        Layout.fillWidth: true
        Layout.leftMargin: 4
        text: section.quietCaption ? section.caption.toUpperCase() : section.caption
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font.family: Theme.fontFamily
        font.pixelSize: section.quietCaption ? 12 : 14
        font.weight: Font.DemiBold
        color: section.quietCaption ? Theme.textTertiary : Theme.accentText
    }
    Text {
        Layout.fillWidth: true
        Layout.leftMargin: 4
        visible: section.description.length > 0
        text: section.description
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font.family: Theme.fontFamily
        font.pixelSize: 12
        color: Theme.textSecondary
    }
    Rectangle {
        Layout.fillWidth: true
        implicitHeight: card.implicitHeight
        radius: 12
        color: Theme.surface
        border.color: Theme.border
        clip: true
        ColumnLayout {
            id: card
            width: parent.width
            spacing: 0
        }
    }
}
