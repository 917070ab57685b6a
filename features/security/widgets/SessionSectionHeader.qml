import QtQuick
import Tessaly.App

// A section header of the session list: small bold capitals.
Text {
    color: Theme.textSecondary
    font.family: Theme.fontFamily
    font.pixelSize: 12
    font.bold: true
    font.letterSpacing: 0.8
}
