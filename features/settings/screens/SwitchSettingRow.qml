import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App

// A titled setting with a subtitle and a switch at the right.
ItemDelegate {
    id: row

    property string title
    property string subtitle
    property bool switchedOn: false
    signal flipped(bool on)

    Layout.fillWidth: true
    padding: 14
    onClicked: row.flipped(!row.switchedOn)
    background: Rectangle { color: row.hovered ? Qt.alpha(Theme.primary, 0.05) : "transparent" }

    contentItem: RowLayout {
        spacing: 12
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
                font.weight: Font.DemiBold
            }
            Text {
                Layout.fillWidth: true
                text: row.subtitle
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: Theme.textSecondary
                font.family: Theme.fontFamily
                font.pixelSize: 13
            }
        }
        Switch {
            objectName: row.objectName + "Switch"
            checked: row.switchedOn
            // The record decides: the binding comes back after each toggle.
            onToggled: {
                row.flipped(checked)
                checked = Qt.binding(() => row.switchedOn)
            }
        }
    }
}
