import QtQuick
import Tessaly.App

// One of the two filters: tinted and outlined in the primary colour while chosen.
Rectangle {
    id: pill
    property string label
    property bool selected: false
    signal tapped()

    implicitWidth: text.implicitWidth + 28
    implicitHeight: 32
    radius: height / 2
    color: selected ? Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, 0.14)
                    : (Theme.isDark ? "#1E293B" : "#F1F5F9")
    border.color: selected ? Theme.primary : "transparent"
    Behavior on color { ColorAnimation { duration: 140 } }

    Text {
        id: text
        objectName: "notificationPillLabel"
        anchors.centerIn: parent
        text: pill.label
        textFormat: Text.PlainText
        color: pill.selected ? Theme.accentText : Theme.textSecondary
        font.family: Theme.fontFamily
        font.pixelSize: 13
        font.weight: pill.selected ? Font.Bold : Font.Normal
    }
    TapHandler { onTapped: pill.tapped() }
}
