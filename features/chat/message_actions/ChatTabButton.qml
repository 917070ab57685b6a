import QtQuick
import QtQuick.Controls
import Tessaly.App
import Tessaly.Widgets

// A tab of the chat's pickers: its label as it stands ("&" is no mnemonic)
// or an icon, in the primary colour and underlined while it is current.
TabButton {
    id: tab

    // The icon's name; the label shows when it is empty.
    property string glyph
    readonly property bool current: TabBar.tabBar ? TabBar.tabBar.currentIndex === TabBar.index : checked
    readonly property color tint: current ? Theme.primary : Theme.textSecondary

    leftPadding: 12
    rightPadding: 12
    contentItem: Item {
        implicitWidth: glyph !== "" ? 24 : label.implicitWidth
        implicitHeight: 24
        Text {
            id: label
            anchors.centerIn: parent
            visible: tab.glyph === ""
            text: tab.text
            textFormat: Text.PlainText
            font.family: Theme.fontFamily
            font.pixelSize: 13
            font.bold: tab.current
            color: tab.tint
        }
        VeskaIcon {
            anchors.centerIn: parent
            visible: tab.glyph !== ""
            width: 24
            height: 24
            name: tab.glyph
            color: tab.tint
        }
    }
    background: Rectangle {
        color: "transparent"
        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: 2
            visible: tab.current
            color: Theme.primary
        }
    }
}
