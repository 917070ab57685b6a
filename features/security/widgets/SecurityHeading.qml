import QtQuick
import QtQuick.Layouts
import Tessaly.App

// A centred title or explanation of an encryption screen.
Text {
    property bool title: false

    Layout.fillWidth: true
    horizontalAlignment: Text.AlignHCenter
    wrapMode: Text.Wrap
    font.family: Theme.fontFamily
    font.pixelSize: title ? 22 : 14
    font.bold: title
    lineHeight: title ? 1.2 : 1.35
    color: title ? Theme.textPrimary : Theme.textSecondary
}
