import QtQuick
import QtQuick.Layouts
import Tessaly.App

// One measurement of a verdict: the label in grey, the value bold at the end.
RowLayout {
    id: row

    property string label
    property string value
    property var valueColor

    spacing: 12
    Text {
        text: row.label
        textFormat: Text.PlainText
        color: "grey"
        font.pixelSize: 13
    }
    Text {
        Layout.fillWidth: true
        text: row.value
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignRight
        wrapMode: Text.WordWrap
        font.pixelSize: 13
        font.bold: true
        color: row.valueColor !== undefined && row.valueColor !== null ? row.valueColor : Theme.textPrimary
    }
}
