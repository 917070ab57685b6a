import QtQuick
import QtQuick.Controls
import Tessaly.App
import Tessaly.Widgets

// The details of the item shown: a dark dialog with one selectable line per fact.
Dialog {
    id: dialog
    objectName: "roomMediaInfoDialog"

    property var rows: []

    function show(lines) {
        rows = lines
        open()
    }

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(420, parent ? parent.width - 32 : 420)
    modal: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    background: Rectangle { radius: 14; color: "#1E293B" }

    header: Row {
        padding: 16
        spacing: 8
        VeskaIcon { width: 20; height: 20; name: "info_outline"; color: "white"; anchors.verticalCenter: parent.verticalCenter }
        Text {
            text: "Thông tin chi tiết"
            font.family: Theme.fontFamily
            font.pixelSize: 16
            font.bold: true
            color: "white"
        }
    }
    contentItem: Flickable {
        id: scroller
        implicitHeight: Math.min(lines.implicitHeight, 420)
        contentHeight: lines.implicitHeight
        clip: true
        Column {
            id: lines
            width: scroller.width
            spacing: 10
            Repeater {
                model: dialog.rows
                Column {
                    required property var modelData
                    width: lines.width
                    spacing: 2
                    Text {
                        text: modelData.label
                        textFormat: Text.PlainText
                        font.family: Theme.fontFamily
                        font.pixelSize: 11
                        color: Qt.rgba(1, 1, 1, 0.55)
                    }
                    TextEdit {
                        objectName: "roomMediaInfoValue"
                        width: parent.width
                        text: modelData.value
                        textFormat: TextEdit.PlainText
                        readOnly: true
                        selectByMouse: true
                        wrapMode: TextEdit.WrapAnywhere
                        font.family: Theme.fontFamily
                        font.pixelSize: 13
                        color: "white"
                    }
                }
            }
        }
    }
    footer: DialogButtonBox {
        background: null
        Button {
            objectName: "roomMediaInfoClose"
            text: "Đóng"
            onClicked: dialog.close()
        }
    }
}
