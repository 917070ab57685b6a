import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets

// A password field that hides its text behind dots until its eye is pressed.
TextField {
    id: field
    PlainPlaceholder { field: field }

    property bool hidden: true

    Layout.fillWidth: true
    echoMode: hidden ? TextInput.Password : TextInput.Normal
    passwordCharacter: "•"
    rightPadding: eye.width + 8
    font.family: Theme.fontFamily
    font.pixelSize: 14

    ToolButton {
        id: eye
        objectName: field.objectName + "Eye"
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        contentItem: VeskaIcon {
            name: field.hidden ? "visibility" : "visibility_off"
            color: Theme.textSecondary
        }
        onClicked: field.hidden = !field.hidden
    }
}
