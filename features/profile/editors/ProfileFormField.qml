import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets

// One dense, outlined, rounded field of the profile editors: its label
// above, the icon inside, an optional button at its end and a helper text below.
ColumnLayout {
    id: field

    property string label
    property string hint
    property string iconName
    property string helperText
    property int inputMethodHints: Qt.ImhNone
    // The end button, shown when it has an icon.
    property string suffixIcon
    property string suffixTip
    property alias text: input.text
    // The user changed the text.
    signal edited(string text)
    signal suffixClicked()

    spacing: 4

    Text {
        Layout.fillWidth: true
        text: field.label
        textFormat: Text.PlainText
        color: Theme.textSecondary
        font.family: Theme.fontFamily
        font.pixelSize: 12
        elide: Text.ElideRight
    }
    TextField {
        id: input
        objectName: "input"
        PlainPlaceholder { field: input }
        Layout.fillWidth: true
        placeholderText: field.hint
        inputMethodHints: field.inputMethodHints
        font.family: Theme.fontFamily
        font.pixelSize: 14
        leftPadding: 36
        rightPadding: suffix.visible ? suffix.width + 8 : 12
        topPadding: 8
        bottomPadding: 8
        onTextEdited: field.edited(text)
        background: Rectangle {
            radius: 10
            color: "transparent"
            border.color: input.activeFocus ? Theme.primary : Theme.border
        }
        VeskaIcon {
            x: 10
            anchors.verticalCenter: parent.verticalCenter
            width: 18
            height: 18
            name: field.iconName
            color: Theme.textSecondary
        }
        ToolButton {
            id: suffix
            objectName: "suffix"
            visible: field.suffixIcon.length > 0
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            width: 36
            height: 36
            contentItem: VeskaIcon { name: field.suffixIcon || "edit"; color: Theme.primary }
            PlainToolTip {
                visible: suffix.hovered && field.suffixTip.length > 0
                text: field.suffixTip
            }
            onClicked: field.suffixClicked()
        }
    }
    Text {
        visible: field.helperText.length > 0
        Layout.fillWidth: true
        text: field.helperText
        textFormat: Text.PlainText
        color: Theme.textSecondary
        font.family: Theme.fontFamily
        font.pixelSize: 11
        wrapMode: Text.Wrap
        maximumLineCount: 2
        elide: Text.ElideRight
    }
}
