import QtQuick
import QtQuick.Controls
import Tessaly.App

// One sort mode of the comments page's menu, marked while it is the current one.
MenuItem {
    id: entry

    required property string mode
    required property string label
    required property string current

    signal chosen(string mode)

    objectName: "commentsSort_" + mode
    text: label
    checkable: true
    checked: current === mode
    contentItem: Text {
        leftPadding: entry.indicator ? entry.indicator.width + 8 : 0
        text: entry.text
        textFormat: Text.PlainText
        color: Theme.textPrimary
        font.family: Theme.fontFamily
        font.pixelSize: 14
    }
    onTriggered: chosen(mode)
}
