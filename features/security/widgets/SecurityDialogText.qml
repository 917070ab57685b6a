import QtQuick
import QtQuick.Layouts
import Tessaly.App

// A paragraph of the encryption dialogs.
Text {
    Layout.fillWidth: true
    wrapMode: Text.Wrap
    font.family: Theme.fontFamily
    font.pixelSize: 14
    lineHeight: 1.3
    color: Theme.textSecondary
}
