import QtQuick
import QtQuick.Controls
import Tessaly.App
import Tessaly.Widgets

// A field of the login form: leading icon, an optional control at its end
// and, once the form was checked, its message under it.
Column {
    id: field

    property alias text: input.text
    property alias input: input
    property string iconName
    property string placeholder
    // The L10n label of the field's message; empty while the field is valid.
    property string errorKey
    property bool hidden: false
    default property alias trailing: trailingSlot.data

    signal accepted()

    spacing: 4

    Rectangle {
        width: field.width
        height: 52
        radius: 12
        color: Theme.surface
        border.width: 1
        border.color: field.errorKey.length > 0 ? Theme.error : input.activeFocus ? Theme.primary : Theme.border

        VeskaIcon {
            id: lead
            anchors.left: parent.left
            anchors.leftMargin: 14
            anchors.verticalCenter: parent.verticalCenter
            width: 20
            height: 20
            name: field.iconName
            color: Theme.textSecondary
        }

        TextField {
            id: input
            PlainPlaceholder { field: input }
            objectName: field.objectName + "Input"
            anchors.left: lead.right
            anchors.leftMargin: 6
            anchors.right: trailingSlot.left
            anchors.verticalCenter: parent.verticalCenter
            placeholderText: field.placeholder
            placeholderTextColor: Theme.textTertiary
            color: Theme.textPrimary
            font.family: Theme.fontFamily
            font.pixelSize: 15
            echoMode: field.hidden ? TextInput.Password : TextInput.Normal
            background: null
            onAccepted: field.accepted()
        }

        Row {
            id: trailingSlot
            anchors.right: parent.right
            anchors.rightMargin: 4
            anchors.verticalCenter: parent.verticalCenter
        }
    }

    Text {
        objectName: field.objectName + "Error"
        visible: field.errorKey.length > 0
        leftPadding: 12
        width: field.width
        wrapMode: Text.Wrap
        text: field.errorKey.length > 0 ? L10n[field.errorKey] : ""
        textFormat: Text.PlainText
        color: Theme.error
        font.family: Theme.fontFamily
        font.pixelSize: 12
    }
}
