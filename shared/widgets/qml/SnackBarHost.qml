import QtQuick
import Tessaly.Widgets
import QtQuick.Controls
import Tessaly.App

// Where the snack bars of the views inside it appear: floating at the bottom,
// in the theme's look or the red error look.
SnackBarMessenger {
    id: host

    // The width of a floating snack bar; 0 or less: the host's width less its margins.
    property real snackBarWidth: 0

    Rectangle {
        id: bar
        objectName: "snackBar"

        visible: host.showing
        z: 1000
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 16
        width: host.snackBarWidth > 0 ? host.snackBarWidth : host.width - 32
        height: Math.max(48, row.implicitHeight + 16)
        radius: host.error ? 8 : 12
        color: host.error ? "#D32F2F" : host.background.valid ? host.background : Theme.snackBarBackground

        Row {
            id: row
            anchors.fill: parent
            anchors.leftMargin: 16
            anchors.rightMargin: 8
            spacing: 12
            VeskaIcon {
                visible: host.error
                anchors.verticalCenter: parent.verticalCenter
                width: 20
                height: 20
                name: "error_outline"
                color: "white"
            }
            Text {
                objectName: "snackBarMessage"
                anchors.verticalCenter: parent.verticalCenter
                width: row.width - x - trailing.width - row.spacing
                text: host.message
                textFormat: Text.PlainText
                color: "white"
                font.family: Theme.fontFamily
                font.pixelSize: 13
                font.weight: Font.Medium
                wrapMode: Text.Wrap
            }
            Item {
                id: trailing
                anchors.verticalCenter: parent.verticalCenter
                width: action.visible ? action.implicitWidth : close.width
                height: 40
                Button {
                    id: action
                    objectName: "snackBarAction"
                    visible: host.actionLabel.length > 0
                    anchors.centerIn: parent
                    flat: true
                    text: host.actionLabel
                    palette.buttonText: "white"
                    onClicked: host.triggerAction()
                }
                ToolButton {
                    id: close
                    objectName: "snackBarClose"
                    visible: !action.visible
                    anchors.centerIn: parent
                    width: 40
                    height: 40
                    onClicked: host.hideCurrent()
                    contentItem: VeskaIcon { name: "close"; color: "white" }
                }
            }
        }
    }
}
