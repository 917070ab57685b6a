import QtQuick
import Tessaly.App

// The label above a field of the composer's builder dialogs.
Text {
    textFormat: Text.PlainText
    color: Theme.textSecondary
    font.family: Theme.fontFamily
    font.pixelSize: 13
    font.bold: true
}
