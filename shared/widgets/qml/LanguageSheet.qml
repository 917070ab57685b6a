import QtQuick
import QtQuick.Controls
import Tessaly.Widgets
import Tessaly.App

// The language choice as a bottom sheet; the current language is bold, in the primary colour, with a check.
// A screen may give its own row names and a title.
Popup {
    id: sheet

    property string title: ""
    property var choices: [
        { code: "vi", name: "Tiếng Việt" },
        { code: "en", name: "English" },
        { code: "zh", name: "中文" },
        { code: "km", name: "ភាសាខ្មែរ" }
    ]

    parent: Overlay.overlay
    modal: true
    width: parent ? parent.width : 0
    y: parent ? parent.height - implicitHeight : 0
    padding: 0
    topPadding: 12
    bottomPadding: 12
    background: Rectangle { color: Theme.surface; radius: 16 }

    contentItem: Column {
        Text {
            objectName: "languageSheetTitle"
            visible: sheet.title !== ""
            width: sheet.availableWidth
            height: visible ? 44 : 0
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            text: sheet.title
            textFormat: Text.PlainText
            font.pixelSize: 16
            font.bold: true
            color: Theme.textPrimary
        }
        Repeater {
            model: sheet.choices
            delegate: ItemDelegate {
                id: choice
                required property var modelData
                readonly property bool current: L10n.languageCode === modelData.code
                objectName: "languageChoice_" + modelData.code
                width: sheet.availableWidth
                height: 52
                onClicked: {
                    L10n.setLocale(modelData.code)
                    sheet.close()
                }
                // The sheet's ground in either theme, under the theme's text colour.
                background: Rectangle { color: choice.down || choice.hovered ? Theme.accentSurface : "transparent" }
                contentItem: Item {
                    Text {
                        objectName: "languageChoiceLabel"
                        anchors.left: parent.left
                        anchors.leftMargin: 8
                        anchors.verticalCenter: parent.verticalCenter
                        text: choice.modelData.name
                        textFormat: Text.PlainText
                        // The system font: each name is written in its own script, which the app font may lack.
                        font.pixelSize: 16
                        font.bold: choice.current
                        color: choice.current ? Theme.accentText : Theme.textPrimary
                    }
                    Text {
                        objectName: "languageChoiceCheck"
                        visible: choice.current
                        anchors.right: parent.right
                        anchors.rightMargin: 8
                        anchors.verticalCenter: parent.verticalCenter
                        text: "✓"
                        font.pixelSize: 18
                        font.bold: true
                        color: Theme.accentText
                    }
                }
            }
        }
    }
}
