import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets

// One of the AI writer's two image buttons: an outlined button with its icon.
Button {
    id: button

    property string iconName
    property color accent

    background: Rectangle {
        implicitHeight: 42
        radius: 12
        color: "transparent"
        border.width: 1
        border.color: Qt.alpha(button.accent, button.enabled ? 0.7 : 0.3)
    }
    contentItem: RowLayout {
        spacing: 6
        opacity: button.enabled ? 1 : 0.5
        Item { Layout.fillWidth: true }
        VeskaIcon {
            name: button.iconName
            color: button.accent
            Layout.preferredWidth: 18
            Layout.preferredHeight: 18
        }
        Text {
            Layout.maximumWidth: button.width - 44
            text: button.text
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: button.accent
            font.family: Theme.fontFamily
            font.pixelSize: 14
            font.bold: true
        }
        Item { Layout.fillWidth: true }
    }
}
