import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets

// One choice of the settings sheet: a radio with its title and explanation.
Rectangle {
    id: row

    property bool checked: false
    property string title
    property string body

    signal chosen()

    Layout.fillWidth: true
    implicitHeight: content.implicitHeight + 16
    radius: 12
    color: row.checked ? (Theme.isDark ? Qt.rgba(0.2, 0.5, 1, 0.15) : "#EFF6FF") : "transparent"
    border.color: row.checked ? Theme.primary : Theme.border

    RowLayout {
        id: content
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        anchors.margins: 8
        spacing: 6
        RadioButton {
            objectName: "radio"
            checkable: false
            checked: row.checked
            onClicked: row.chosen()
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
                font.pixelSize: 14
                font.bold: true
            }
            Text {
                Layout.fillWidth: true
                text: row.body
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: Theme.textSecondary
                font.family: Theme.fontFamily
                font.pixelSize: 12
            }
        }
    }
    TapHandler { onTapped: row.chosen() }
}
