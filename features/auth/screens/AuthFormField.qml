import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets

// A labelled text field with a leading icon, trailing controls (its
// children) and the message of its last validation under it.
ColumnLayout {
    id: field

    property string label
    property string iconName
    property string errorText
    property alias text: input.text
    property alias placeholderText: input.placeholderText
    property alias echoMode: input.echoMode
    property alias input: input
    default property alias trailing: trailingRow.data

    signal accepted()

    Layout.fillWidth: true
    spacing: 4

    Text {
        objectName: field.objectName + "Label"
        text: field.label
        textFormat: Text.PlainText
        color: Theme.textSecondary
        font.family: Theme.fontFamily
        font.pixelSize: 13
    }

    TextField {
        id: input
        PlainPlaceholder { field: input }
        objectName: field.objectName + "Input"
        Layout.fillWidth: true
        leftPadding: 40
        rightPadding: trailingRow.width + 8
        font.family: Theme.fontFamily
        font.pixelSize: 15
        onAccepted: field.accepted()

        VeskaIcon {
            anchors.left: parent.left
            anchors.leftMargin: 10
            anchors.verticalCenter: parent.verticalCenter
            width: 20
            height: 20
            name: field.iconName
            color: Theme.textSecondary
        }
        Row {
            id: trailingRow
            anchors.right: parent.right
            anchors.rightMargin: 4
            anchors.verticalCenter: parent.verticalCenter
            spacing: 4
        }
    }

    Text {
        objectName: field.objectName + "Error"
        visible: text.length > 0
        Layout.fillWidth: true
        text: field.errorText
        textFormat: Text.PlainText
        color: Theme.error
        wrapMode: Text.Wrap
        font.family: Theme.fontFamily
        font.pixelSize: 12
    }
}
