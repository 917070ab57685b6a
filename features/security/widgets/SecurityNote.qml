import QtQuick
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets

// A tinted note with an icon: a hint, a warning or an error.
Rectangle {
    id: note

    property alias text: label.text
    // Plain unless the note is the app's own markup.
    property alias textFormat: label.textFormat
    property string iconName: "info_outline"
    property color tint: Theme.primary
    property bool bold: false

    Layout.fillWidth: true
    implicitHeight: row.implicitHeight + 24
    radius: 10
    color: Qt.alpha(tint, 0.1)
    border.color: Qt.alpha(tint, 0.35)

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.margins: 12
        spacing: 10
        VeskaIcon {
            Layout.alignment: Qt.AlignTop
            implicitWidth: 20
            implicitHeight: 20
            name: note.iconName
            color: note.tint
        }
        Text {
            id: label
            textFormat: Text.PlainText
            Layout.fillWidth: true
            wrapMode: Text.Wrap
            font.family: Theme.fontFamily
            font.pixelSize: 13
            font.bold: note.bold
            color: Theme.textPrimary
        }
    }
}
