import QtQuick
import QtQuick.Layouts
import Tessaly.App

// A centred, wrapping text of the verification pages; bold and larger as a title.
Text {
    property bool title: false

    Layout.fillWidth: true
    horizontalAlignment: Text.AlignHCenter
    wrapMode: Text.Wrap
    color: Theme.textPrimary
    font.family: Theme.fontFamily
    font.pixelSize: title ? 20 : 14
    font.bold: title
    lineHeight: 1.3
}
