import QtQuick
import Tessaly.App

// A heading of the information panel's sections: small bold capitals.
Text {
    textFormat: Text.PlainText
    font.family: Theme.fontFamily
    font.pixelSize: 11
    font.bold: true
    font.letterSpacing: 0.6
}
