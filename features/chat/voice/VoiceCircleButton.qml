import QtQuick
import Tessaly.App
import Tessaly.Widgets

// A round action of the voice recorder with its label under it.
Item {
    id: button

    property string icon
    property string label
    property color tint: Theme.primary
    property bool filled: false

    signal clicked()

    implicitWidth: 64
    implicitHeight: circle.height + 5 + caption.implicitHeight
    opacity: 1

    Rectangle {
        id: circle
        objectName: button.objectName + "Circle"
        anchors.horizontalCenter: parent.horizontalCenter
        width: 48
        height: 48
        radius: 24
        color: button.filled ? button.tint
                             : Qt.rgba(button.tint.r, button.tint.g, button.tint.b,
                                       !button.enabled ? 0.06 : Theme.isDark ? 0.18 : 0.12)
        VeskaIcon {
            anchors.centerIn: parent
            width: 22
            height: 22
            name: button.icon
            color: button.filled ? Qt.rgba(1, 1, 1, button.enabled ? 1 : 0.45)
                                 : button.enabled ? button.tint : Theme.textTertiary
        }
        MouseArea {
            anchors.fill: parent
            enabled: button.enabled
            cursorShape: Qt.PointingHandCursor
            onClicked: button.clicked()
        }
    }
    Text {
        id: caption
        anchors.top: circle.bottom
        anchors.topMargin: 5
        anchors.horizontalCenter: parent.horizontalCenter
        text: button.label
        textFormat: Text.PlainText
        font.family: Theme.fontFamily
        font.pixelSize: 11
        color: button.enabled ? Theme.textSecondary : Theme.textTertiary
    }
}
