import QtQuick
import Tessaly.App

// One counter: the number above its label.
Column {
    id: stat

    property int value
    property string label

    width: 96
    spacing: 2
    Text {
        objectName: "statValue"
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        text: String(stat.value)
        textFormat: Text.PlainText
        color: Theme.textPrimary
        font.pixelSize: 18
        font.bold: true
    }
    Text {
        objectName: "statLabel"
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        text: stat.label
        textFormat: Text.PlainText
        color: Theme.textSecondary
        font.pixelSize: 12
    }
}
