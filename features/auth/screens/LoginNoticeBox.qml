import QtQuick
import Tessaly.App
import Tessaly.Widgets

// An info icon with a text in a rounded, lightly bordered box.
Rectangle {
    id: box

    property string text

    implicitHeight: noticeText.implicitHeight + 24
    radius: 12
    color: Theme.isDark ? Qt.rgba(1, 1, 1, 0.05) : Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, 0.06)
    border.width: 1
    border.color: Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, 0.25)

    VeskaIcon {
        id: icon
        x: 12
        y: 12
        width: 18
        height: 18
        name: "info_outline"
        color: Theme.primary
    }
    Text {
        id: noticeText
        objectName: box.objectName + "Text"
        anchors.left: icon.right
        anchors.leftMargin: 8
        anchors.right: parent.right
        anchors.rightMargin: 12
        y: 12
        wrapMode: Text.Wrap
        text: box.text
        textFormat: Text.PlainText
        color: Theme.textSecondary
        font.family: Theme.fontFamily
        font.pixelSize: 12
        lineHeight: 1.3
    }
}
