import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets

// A bottom sheet of the wall: a handle that drags its height between its
// bounds, a title row with a close button, and the sheet's own body.
Popup {
    id: sheet

    property string title
    // An avatar before the title, when a name is given.
    property string avatarName
    property string avatarUrl
    property real startFraction: 0.75
    property real minFraction: 0.45
    property real maxFraction: 0.92
    property real fraction: startFraction
    default property alias body: bodyColumn.data
    // Items before the close button.
    property alias titleActions: actions.data

    function openSheet() {
        fraction = startFraction
        open()
    }

    parent: Overlay.overlay
    modal: true
    focus: true
    x: parent ? Math.max(0, (parent.width - width) / 2) : 0
    width: parent ? Math.min(parent.width, 720) : 0
    height: parent ? Math.round(parent.height * fraction) : 0
    y: parent ? parent.height - height : 0
    padding: 0
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, 0.45) }
    background: Rectangle {
        color: Theme.surface
        radius: 20
        Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 20; color: parent.color }
    }

    contentItem: ColumnLayout {
        spacing: 0
        Item {
            objectName: "sheetHandle"
            Layout.fillWidth: true
            Layout.preferredHeight: 22
            Rectangle {
                anchors.centerIn: parent
                width: 40
                height: 4
                radius: 2
                color: Theme.border
            }
            DragHandler {
                target: null
                yAxis.enabled: true
                xAxis.enabled: false
                property real startFraction: 0
                onActiveChanged: startFraction = sheet.fraction
                onTranslationChanged: {
                    if (!active || !sheet.parent)
                        return
                    const next = startFraction - translation.y / sheet.parent.height
                    sheet.fraction = Math.max(sheet.minFraction, Math.min(sheet.maxFraction, next))
                }
            }
        }
        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 8
            spacing: 4
            VeskaAvatar {
                visible: sheet.avatarName !== ""
                size: 44
                avatarUrl: sheet.avatarUrl
                name: sheet.avatarName
            }
            Text {
                objectName: "sheetTitle"
                Layout.fillWidth: true
                text: sheet.title
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                color: Theme.textPrimary
                font.family: Theme.fontFamily
                font.pixelSize: 16
                font.bold: true
            }
            Row {
                id: actions
                spacing: 4
            }
            GroupWallIconButton {
                objectName: "sheetClose"
                iconName: "close"
                onClicked: sheet.close()
            }
        }
        ColumnLayout {
            id: bodyColumn
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: 0
        }
    }
}
