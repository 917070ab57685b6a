import QtQuick
import Tessaly.App
import Tessaly.Widgets

// A tab's empty state: an icon and a line, centred.
Column {
    id: empty

    property string iconName
    property string text

    topPadding: 40
    bottomPadding: 24
    spacing: 10
    VeskaIcon {
        anchors.horizontalCenter: parent.horizontalCenter
        width: 44
        height: 44
        name: empty.iconName
        color: Theme.textSecondary
    }
    Text {
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: empty.text
        textFormat: Text.PlainText
        color: Theme.textSecondary
        font.pixelSize: 14
    }
}
