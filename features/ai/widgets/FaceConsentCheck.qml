import QtQuick
import QtQuick.Controls
import Tessaly.App

// A confirmation of the face data agreement: its box in front of a text
// that wraps.
CheckBox {
    id: box

    contentItem: Text {
        leftPadding: box.indicator ? box.indicator.width + box.spacing : 0
        text: box.text
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        verticalAlignment: Text.AlignVCenter
        color: Theme.textPrimary
        font.family: Theme.fontFamily
        font.pixelSize: 14
    }
}
