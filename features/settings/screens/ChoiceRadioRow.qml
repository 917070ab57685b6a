import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App

// One radio choice with a bold title and a smaller description under it.
ItemDelegate {
    id: row

    property string title
    property string description
    property bool selected: false
    signal chosen()

    Layout.fillWidth: true
    padding: 14
    onClicked: row.chosen()
    background: Rectangle { color: row.hovered ? Qt.alpha(Theme.primary, 0.05) : "transparent" }

    contentItem: RowLayout {
        spacing: 12
        RadioButton {
            objectName: row.objectName + "Radio"
            checked: row.selected
            padding: 0
            onClicked: {
                row.chosen()
                checked = Qt.binding(() => row.selected)
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Text {
                Layout.fillWidth: true
                text: row.title
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: Theme.textPrimary
                font.family: Theme.fontFamily
                font.pixelSize: 15
                font.bold: true
            }
            Text {
                Layout.fillWidth: true
                text: row.description
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: Theme.textSecondary
                font.family: Theme.fontFamily
                font.pixelSize: 13
            }
        }
    }
}
