import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets

// One choice in a card: a leading icon or mark, a title and subtitle, and
// a check circle on the right when chosen.
ItemDelegate {
    id: tile

    property string glyph
    property string mark
    property string title
    property string subtitle
    property string titleFamily: Theme.fontFamily
    property bool chosen: false
    property bool firstRow: false
    // An empty circle marks the choices not taken; without it only the chosen one has a mark.
    property bool emptyCircle: true
    signal chose()

    Layout.fillWidth: true
    implicitHeight: 64
    leftPadding: 16
    rightPadding: 16
    onClicked: chose()

    BrightnessColors { id: colours }

    background: Rectangle {
        color: tile.hovered ? Qt.rgba(0.5, 0.5, 0.5, 0.08) : "transparent"
        Rectangle {
            visible: !tile.firstRow
            width: parent.width
            height: 1
            color: colours.divider
        }
    }
    contentItem: RowLayout {
        spacing: 12
        VeskaIcon {
            visible: tile.glyph !== ""
            Layout.preferredWidth: 22
            Layout.preferredHeight: 22
            name: tile.glyph
            color: tile.chosen ? Theme.primary : colours.secondary
        }
        Text {
            visible: tile.mark !== ""
            text: tile.mark
            textFormat: Text.PlainText
            font.pixelSize: 24
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Text {
                objectName: "choiceTitle"
                Layout.fillWidth: true
                text: tile.title
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: tile.chosen ? Theme.accentText : colours.text
                font.family: tile.titleFamily
                font.pixelSize: 15
                font.bold: tile.chosen
            }
            Text {
                Layout.fillWidth: true
                visible: tile.subtitle !== ""
                text: tile.subtitle
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: colours.secondary
                font.family: Theme.fontFamily
                font.pixelSize: 12
            }
        }
        VeskaIcon {
            objectName: "choiceCheck"
            visible: tile.chosen || tile.emptyCircle
            Layout.preferredWidth: 22
            Layout.preferredHeight: 22
            name: tile.chosen ? "check_circle" : "radio_unchecked"
            color: tile.chosen ? Theme.primary : colours.divider
        }
    }
}
