import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App

// A modal sheet at the bottom of the window with rounded top corners, a
// title and a close button above its content.
Popup {
    id: sheet

    property string title
    property string subtitle
    default property alias content: body.data

    parent: Overlay.overlay
    modal: true
    focus: true
    x: 0
    y: parent ? parent.height - height : 0
    width: parent ? parent.width : 0
    padding: 16
    background: Rectangle {
        color: Theme.surface
        radius: 16
        Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 16; color: parent.color }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 8
        RowLayout {
            Layout.fillWidth: true
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                Label {
                    objectName: sheet.objectName + "Title"
                    text: sheet.title
                    textFormat: Text.PlainText
                    font.bold: true
                    font.pixelSize: 16
                    color: Theme.textPrimary
                }
                Label {
                    visible: sheet.subtitle !== ""
                    text: sheet.subtitle
                    textFormat: Text.PlainText
                    font.pixelSize: 12
                    color: Theme.textSecondary
                    Layout.fillWidth: true
                    wrapMode: Text.Wrap
                }
            }
            ToolButton {
                objectName: sheet.objectName + "Close"
                text: "✕"
                onClicked: sheet.close()
                Accessible.name: "Đóng"
            }
        }
        Item {
            id: body
            Layout.fillWidth: true
            Layout.fillHeight: true
        }
    }
}
