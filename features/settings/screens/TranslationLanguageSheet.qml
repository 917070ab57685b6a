import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets

// The language picker of the translation page: a sheet dragged between 40 %
// and 90 % of the window, opening at 65 %.
Popup {
    id: sheet

    property var languages: []
    property string currentCode
    property bool primary: true
    property real share: 0.65
    signal picked(string code)

    function show(code, forPrimary) {
        currentCode = code
        primary = forPrimary
        share = 0.65
        open()
    }

    parent: Overlay.overlay
    modal: true
    width: parent ? parent.width : 0
    height: parent ? parent.height * share : 0
    y: parent ? parent.height - height : 0
    padding: 0
    background: Rectangle {
        color: Theme.surface
        radius: 20
        // Only the top corners are rounded.
        Rectangle { width: parent.width; height: 20; anchors.bottom: parent.bottom; color: parent.color }
    }

    contentItem: ColumnLayout {
        spacing: 0

        Item {
            Layout.fillWidth: true
            implicitHeight: 60
            DragHandler {
                property real startShare: 0.65
                target: null
                yAxis.enabled: true
                xAxis.enabled: false
                onActiveChanged: if (active) startShare = sheet.share
                onTranslationChanged: {
                    const wanted = startShare - translation.y / Math.max(1, sheet.parent.height)
                    sheet.share = Math.max(0.4, Math.min(0.9, wanted))
                }
            }
            Text {
                objectName: "languageSheetTitle"
                anchors.left: parent.left
                anchors.leftMargin: 20
                anchors.verticalCenter: parent.verticalCenter
                text: sheet.primary ? "Chọn ngôn ngữ nhận tin" : "Chọn ngôn ngữ dịch gửi"
                textFormat: Text.PlainText
                color: Theme.textPrimary
                font.family: Theme.fontFamily
                font.pixelSize: 17
                font.bold: true
            }
            ToolButton {
                objectName: "languageSheetClose"
                anchors.right: parent.right
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                contentItem: VeskaIcon { name: "close"; color: Theme.textSecondary }
                onClicked: sheet.close()
            }
        }

        Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: Theme.border }

        ListView {
            objectName: "languageSheetList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            model: sheet.languages
            delegate: ItemDelegate {
                id: choice
                required property var modelData
                readonly property bool current: modelData.code === sheet.currentCode
                objectName: "translationLanguage_" + modelData.code
                width: ListView.view.width
                padding: 12
                leftPadding: 20
                rightPadding: 20
                onClicked: {
                    sheet.picked(modelData.code)
                    sheet.close()
                }
                background: Rectangle { color: choice.hovered ? Qt.alpha(Theme.primary, 0.06) : "transparent" }
                contentItem: RowLayout {
                    spacing: 14
                    Text {
                        text: choice.modelData.flag
                        textFormat: Text.PlainText
                        font.pixelSize: 28
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 2
                        Text {
                            Layout.fillWidth: true
                            text: choice.modelData.vietnameseName
                            textFormat: Text.PlainText
                            color: Theme.textPrimary
                            font.family: Theme.fontFamily
                            font.pixelSize: 15
                            font.bold: choice.current
                        }
                        Text {
                            Layout.fillWidth: true
                            // The system font: each name is written in its own script.
                            text: choice.modelData.nativeName
                            textFormat: Text.PlainText
                            color: Theme.textSecondary
                            font.pixelSize: 13
                        }
                    }
                    VeskaIcon {
                        objectName: "translationLanguageCheck"
                        visible: choice.current
                        name: "check"
                        color: Theme.primary
                    }
                }
            }
        }
    }
}
