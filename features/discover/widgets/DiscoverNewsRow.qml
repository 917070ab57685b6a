import QtQuick
import Tessaly.App

// A sample news item: headline, source and age, and a picture's place.
Item {
    id: row
    property string headline
    property string source
    property string age

    height: Math.max(60, texts.implicitHeight)

    Column {
        id: texts
        anchors.left: parent.left
        anchors.right: picture.left
        anchors.rightMargin: 12
        spacing: 4
        Text {
            width: parent.width
            text: row.headline
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            color: Theme.textPrimary
            font.family: Theme.fontFamily
            font.pixelSize: 15
            font.weight: Font.Bold
        }
        Text {
            text: row.source + " • " + row.age
            textFormat: Text.PlainText
            color: Theme.textSecondary
            font.family: Theme.fontFamily
            font.pixelSize: 12
        }
    }
    Rectangle {
        id: picture
        anchors.right: parent.right
        width: 80
        height: 60
        radius: 8
        color: Theme.isDark ? "#334155" : "#E2E8F0"
    }
}
