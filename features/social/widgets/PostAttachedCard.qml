import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets

// The composer's card of an attached poll or event: its symbol and title,
// edit and remove buttons, then the poll's options or the event's line.
Rectangle {
    id: card

    property string iconName
    property color tint
    property string heading
    property string line
    property var options: []
    property string editTip
    property string removeTip

    signal editRequested()
    signal removeRequested()

    implicitHeight: column.implicitHeight + 20
    radius: 12
    color: Qt.alpha(tint, 0.06)
    border.color: Qt.alpha(tint, 0.3)

    ColumnLayout {
        id: column
        anchors { left: parent.left; right: parent.right; top: parent.top; margins: 10 }
        spacing: 6
        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            VeskaIcon { name: card.iconName; color: card.tint; Layout.preferredWidth: 20; Layout.preferredHeight: 20 }
            Text {
                objectName: card.objectName + "Title"
                Layout.fillWidth: true
                text: card.heading
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: Theme.textPrimary
                font.family: Theme.fontFamily
                font.pixelSize: 14
                font.bold: true
            }
            ToolButton {
                id: edit
                objectName: card.objectName + "Edit"
                hoverEnabled: true
                Accessible.name: card.editTip
                contentItem: VeskaIcon { name: "edit"; color: card.tint; width: 18; height: 18 }
                HoverTip { shown: edit.hovered; text: card.editTip }
                onClicked: card.editRequested()
            }
            ToolButton {
                id: remove
                objectName: card.objectName + "Remove"
                hoverEnabled: true
                Accessible.name: card.removeTip
                contentItem: VeskaIcon { name: "close"; color: Theme.textSecondary; width: 18; height: 18 }
                HoverTip { shown: remove.hovered; text: card.removeTip }
                onClicked: card.removeRequested()
            }
        }
        Text {
            objectName: card.objectName + "Line"
            visible: card.line !== ""
            Layout.fillWidth: true
            text: card.line
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: Theme.textSecondary
            font.family: Theme.fontFamily
            font.pixelSize: 13
        }
        Repeater {
            model: card.options
            Rectangle {
                required property string modelData
                required property int index
                objectName: card.objectName + "Option" + index
                Layout.fillWidth: true
                implicitHeight: optionText.implicitHeight + 12
                radius: 8
                color: "transparent"
                border.color: Theme.border
                Text {
                    id: optionText
                    anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter; margins: 10 }
                    text: parent.modelData
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: Theme.textPrimary
                    font.family: Theme.fontFamily
                    font.pixelSize: 13
                }
            }
        }
    }
}
