import QtQuick
import QtQuick.Layouts
import Tessaly.App

// A recovery key as selectable text, exactly as it was given.
TextEdit {
    Layout.fillWidth: true
    readOnly: true
    selectByMouse: true
    wrapMode: TextEdit.Wrap
    horizontalAlignment: TextEdit.AlignHCenter
    font.family: "monospace"
    font.pixelSize: 16
    font.letterSpacing: 1
    color: Theme.textPrimary
}
