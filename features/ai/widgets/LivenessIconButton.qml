import QtQuick
import QtQuick.Controls
import Tessaly.Widgets

// A filled button with an icon before its label.
Button {
    id: button

    property string iconName
    property color tint: "#334155"

    padding: 12
    background: Rectangle { radius: 10; color: button.down ? Qt.darker(button.tint, 1.2) : button.tint }
    contentItem: Row {
        spacing: 8
        VeskaIcon {
            anchors.verticalCenter: parent.verticalCenter
            name: button.iconName
            color: "white"
            implicitWidth: 20
            implicitHeight: 20
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: button.text
            textFormat: Text.PlainText
            color: "white"
            font.bold: true
        }
    }
}
