import QtQuick
import QtQuick.Controls
import Tessaly.App
import Tessaly.Widgets

// A filled, single-line password field whose eye button shows or hides its text.
TextField {
    id: field
    PlainPlaceholder { field: field }

    property string label
    property string leadingIcon
    property bool hidden: true

    placeholderText: label
    echoMode: hidden ? TextInput.Password : TextInput.Normal
    passwordCharacter: "•"
    leftPadding: leadingIcon ? 44 : 12
    rightPadding: 48
    font.family: Theme.fontFamily
    font.pixelSize: 15
    color: Theme.textPrimary
    implicitHeight: 56

    background: Rectangle {
        radius: 8
        color: Theme.isDark ? "#1F2A23" : "#F1F5F9"
        border.width: field.activeFocus ? 2 : 0
        border.color: Theme.primary
    }

    VeskaIcon {
        visible: field.leadingIcon !== ""
        anchors.left: parent.left
        anchors.leftMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        width: 20
        height: 20
        name: field.leadingIcon
        color: Theme.textSecondary
    }

    ToolButton {
        objectName: field.objectName + "Eye"
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        enabled: field.enabled
        contentItem: VeskaIcon {
            name: field.hidden ? "visibility_off" : "visibility"
            color: Theme.textSecondary
        }
        onClicked: field.hidden = !field.hidden
    }
}
