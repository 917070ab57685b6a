import QtQuick
import Tessaly.App

// A heading between the sections of the event and survey pages.
Text {
    textFormat: Text.PlainText
    color: Theme.textPrimary
    font.family: Theme.fontFamily
    font.pixelSize: 15
    font.weight: Font.Bold
    topPadding: 8
}
