import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App

// A modal bottom sheet of the wall: top corners of radius 20, the grey
// 36 × 4 handle, an optional title, then the sheet's entries.
Popup {
    id: sheet

    property string title
    default property alias entries: column.data

    parent: Overlay.overlay
    modal: true
    focus: true
    x: parent ? Math.max(0, (parent.width - width) / 2) : 0
    y: parent ? parent.height - height : 0
    width: parent ? Math.min(parent.width, 640) : 0
    height: Math.min(implicitHeight, parent ? parent.height * 0.9 : implicitHeight)
    padding: 0
    topPadding: 10
    bottomPadding: 16
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, 0.45) }
    background: Rectangle {
        color: Theme.isDark ? "#1E293B" : "white"
        radius: 20
        Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 20; color: parent.color }
    }

    contentItem: ColumnLayout {
        spacing: 0
        Rectangle {
            objectName: "sheetHandle"
            Layout.alignment: Qt.AlignHCenter
            Layout.bottomMargin: 8
            implicitWidth: 36
            implicitHeight: 4
            radius: 2
            color: "#9CA3AF"
        }
        Text {
            objectName: "sheetTitle"
            visible: sheet.title !== ""
            Layout.fillWidth: true
            Layout.margins: 12
            horizontalAlignment: Text.AlignHCenter
            text: sheet.title
            textFormat: Text.PlainText
            color: Theme.textPrimary
            font.family: Theme.fontFamily
            font.pixelSize: 16
            font.bold: true
        }
        Rectangle {
            visible: sheet.title !== ""
            Layout.fillWidth: true
            implicitHeight: 1
            color: Theme.border
        }
        ColumnLayout {
            id: column
            Layout.fillWidth: true
            spacing: 0
        }
    }
}
