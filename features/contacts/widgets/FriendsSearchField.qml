import QtQuick
import QtQuick.Controls
import Tessaly.App
import Tessaly.Widgets

// A search field with its icon in front and, while it holds text, a clear
// button (and optionally a go button) after it.
TextField {
    id: field

    property bool offersGo: false
    // The clear button emptied the field.
    signal cleared()
    // The go button asks to search for the text now.
    signal goRequested(string text)

    implicitHeight: 48
    leftPadding: 44
    rightPadding: 8 + (clearButton.visible ? clearButton.width : 0) + (goButton.visible ? goButton.width : 0)
    color: Theme.textPrimary
    placeholderTextColor: Theme.textTertiary
    font.family: Theme.fontFamily
    font.pixelSize: 15
    selectByMouse: true
    inputMethodHints: Qt.ImhNoPredictiveText
    background: Rectangle {
        radius: 12
        color: Theme.surface
        border.width: field.activeFocus ? 1.5 : 1
        border.color: field.activeFocus ? Theme.primary : Theme.border
    }

    PlainPlaceholder { field: field }

    VeskaIcon {
        anchors.left: parent.left
        anchors.leftMargin: 14
        anchors.verticalCenter: parent.verticalCenter
        width: 20
        height: 20
        name: "search"
        color: Theme.textSecondary
    }
    Row {
        anchors.right: parent.right
        anchors.rightMargin: 4
        anchors.verticalCenter: parent.verticalCenter
        ToolButton {
            id: clearButton
            objectName: field.objectName + "Clear"
            visible: field.text.length > 0
            contentItem: VeskaIcon { name: "close"; color: Theme.textSecondary }
            onClicked: {
                field.clear()
                field.cleared()
            }
        }
        ToolButton {
            id: goButton
            objectName: field.objectName + "Go"
            visible: field.offersGo && field.text.length > 0
            contentItem: VeskaIcon { name: "arrow_forward"; color: Theme.primary }
            onClicked: field.goRequested(field.text)
        }
    }
}
