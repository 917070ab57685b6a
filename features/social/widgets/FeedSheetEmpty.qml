import QtQuick
import QtQuick.Layouts
import Tessaly.App

// The centred text of an empty list in the feed's sheets.
Text {
    horizontalAlignment: Text.AlignHCenter
    wrapMode: Text.Wrap
    textFormat: Text.PlainText
    font.family: Theme.fontFamily
    font.pixelSize: 14
    color: Theme.textSecondary
}
