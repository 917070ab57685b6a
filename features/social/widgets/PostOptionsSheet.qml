import QtQuick
import QtQuick.Controls
import Tessaly.App
import Tessaly.Widgets

// The post's further actions as a bottom sheet; its entries are decided when
// it opens. Every entry closes the sheet first, then is handed on.
Popup {
    id: sheet

    property var entries: []

    signal chosen(string key)

    function openFor(list) {
        entries = list
        open()
    }

    objectName: "postOptionsSheet"
    parent: Overlay.overlay
    modal: true
    focus: true
    x: parent ? Math.max(0, (parent.width - width) / 2) : 0
    width: parent ? Math.min(parent.width, 720) : 0
    height: Math.min(parent ? parent.height : 0, list.implicitHeight + 28)
    y: parent ? parent.height - height : 0
    padding: 0
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, 0.45) }
    background: Rectangle {
        color: Theme.surface
        radius: 20
        Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 20; color: parent.color }
    }

    contentItem: Flickable {
        contentHeight: list.implicitHeight
        clip: true
        Column {
            id: list
            width: parent.width
            topPadding: 14
            bottomPadding: 14
            Repeater {
                model: sheet.entries
                Column {
                    id: entry
                    required property var modelData
                    readonly property color tint: modelData.tone === "danger" ? "#DC2626"
                                                 : modelData.tone === "admin" ? "#991B1B"
                                                 : modelData.tone === "primary" ? Theme.primary
                                                 : modelData.tone === "amber" ? "#F59E0B"
                                                 : modelData.tone === "blue" ? "#2563EB" : Theme.textSecondary
                    width: list.width
                    Rectangle {
                        visible: entry.modelData.dividerBefore
                        x: 16
                        width: parent.width - 32
                        height: 1
                        color: Theme.border
                    }
                    Item {
                        objectName: "postOption_" + entry.modelData.key
                        width: parent.width
                        height: Math.max(52, texts.implicitHeight + 16)
                        VeskaIcon {
                            id: icon
                            x: 20
                            anchors.verticalCenter: parent.verticalCenter
                            width: 22
                            height: 22
                            name: entry.modelData.icon
                            color: entry.tint
                        }
                        Column {
                            id: texts
                            anchors.left: icon.right
                            anchors.leftMargin: 16
                            anchors.right: parent.right
                            anchors.rightMargin: 16
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 2
                            Text {
                                objectName: "postOptionTitle_" + entry.modelData.key
                                width: parent.width
                                text: entry.modelData.title
                                textFormat: Text.PlainText
                                wrapMode: Text.Wrap
                                color: entry.modelData.tone === "" || entry.modelData.tone === "amber"
                                       || entry.modelData.tone === "blue" ? Theme.textPrimary : entry.tint
                                font.family: Theme.fontFamily
                                font.pixelSize: 15
                                font.bold: entry.modelData.tone === "admin"
                                font.weight: entry.modelData.tone === "admin" ? Font.Bold : Font.DemiBold
                            }
                            Text {
                                visible: text !== ""
                                width: parent.width
                                text: entry.modelData.subtitle
                                textFormat: Text.PlainText
                                wrapMode: Text.Wrap
                                color: Theme.textSecondary
                                font.family: Theme.fontFamily
                                font.pixelSize: 12
                            }
                        }
                        TapHandler {
                            onTapped: {
                                sheet.close()
                                sheet.chosen(entry.modelData.key)
                            }
                        }
                    }
                }
            }
        }
    }
}
