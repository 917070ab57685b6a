import QtQuick
import QtQuick.Controls
import Tessaly.App
import Tessaly.Widgets

// The editor's save action: "LƯU", or while saving a small white spinner
// and the step it is at, on the primary colour.
Button {
    id: button

    property bool saving: false
    property string progressLabel

    objectName: "editPostSave"
    implicitHeight: 36
    leftPadding: 14
    rightPadding: 14
    background: Rectangle {
        radius: 18
        color: Theme.primary
        opacity: button.enabled || button.saving ? 1 : 0.4
    }
    contentItem: Row {
        spacing: 8
        BusyIndicator {
            objectName: "editPostSaveSpinner"
            anchors.verticalCenter: parent.verticalCenter
            visible: button.saving
            running: visible
            width: 16
            height: 16
            palette.dark: "white"
        }
        Text {
            objectName: "editPostSaveLabel"
            anchors.verticalCenter: parent.verticalCenter
            text: button.saving ? button.progressLabel : button.text
            visible: text !== ""
            textFormat: Text.PlainText
            color: "white"
            font.family: Theme.fontFamily
            font.pixelSize: 14
            font.weight: Font.Bold
        }
    }
}
