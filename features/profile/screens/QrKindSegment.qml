import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets

// One segment of the QR kind switch: raised and bold while selected.
AbstractButton {
    id: segment

    property string iconName
    property string label
    property bool selected: false
    signal activated()

    readonly property color foreground: selected && Theme.isDark ? "white"
        : selected ? Theme.primary : Theme.textSecondary

    checkable: false
    padding: 10
    leftPadding: 14
    rightPadding: 14
    Accessible.role: Accessible.RadioButton
    Accessible.checked: selected
    Accessible.name: label
    onClicked: segment.activated()

    background: Item {
        SoftShadow {
            anchors.fill: parent
            radius: 10
            opacity: segment.selected ? 1 : 0
            Behavior on opacity { NumberAnimation { duration: 150 } }
        }
        Rectangle {
            anchors.fill: parent
            radius: 10
            color: segment.selected ? (Theme.isDark ? Theme.primary : "white") : "transparent"
            Behavior on color { ColorAnimation { duration: 150 } }
        }
    }

    contentItem: RowLayout {
        spacing: 6
        VeskaIcon {
            Layout.preferredWidth: 18
            Layout.preferredHeight: 18
            name: segment.iconName
            color: segment.foreground
        }
        Text {
            text: segment.label
            textFormat: Text.PlainText
            color: segment.foreground
            font.family: Theme.fontFamily
            font.pixelSize: 13
            font.weight: segment.selected ? Font.Bold : Font.Medium
        }
    }
}
