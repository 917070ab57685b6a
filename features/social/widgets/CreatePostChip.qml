import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets

// A rounded chip of the post composer: a symbol or a small avatar, its text
// on one line, and a delete cross or a trailing symbol.
Rectangle {
    id: chip

    property string iconName
    // A small avatar instead of the symbol when a name is given.
    property string avatarUrl
    property string avatarName
    property string text
    property bool bold: false
    property bool highlighted: false
    property bool removable: false
    property string trailingIcon
    property real maxTextWidth: 260

    signal tapped()
    signal removed()

    readonly property color tint: highlighted ? Theme.primary : Theme.textSecondary

    implicitWidth: row.implicitWidth + 20
    implicitHeight: 32
    radius: height / 2
    color: highlighted ? Qt.alpha(Theme.primary, 0.1) : Theme.background
    border.color: highlighted ? Qt.alpha(Theme.primary, 0.4) : Theme.border

    TapHandler { onTapped: chip.tapped() }

    RowLayout {
        id: row
        anchors.centerIn: parent
        spacing: 6
        VeskaAvatar {
            visible: chip.avatarName !== ""
            size: 22
            avatarUrl: chip.avatarUrl
            name: chip.avatarName
        }
        VeskaIcon {
            visible: chip.avatarName === "" && chip.iconName !== ""
            name: chip.iconName
            color: chip.tint
            Layout.preferredWidth: 16
            Layout.preferredHeight: 16
        }
        Text {
            objectName: chip.objectName + "Text"
            Layout.maximumWidth: chip.maxTextWidth
            text: chip.text
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            color: chip.highlighted ? Theme.accentText : Theme.textPrimary
            font.family: Theme.fontFamily
            font.pixelSize: 13
            font.bold: chip.bold || chip.highlighted
        }
        VeskaIcon {
            visible: chip.trailingIcon !== ""
            name: chip.trailingIcon
            color: chip.tint
            Layout.preferredWidth: 16
            Layout.preferredHeight: 16
        }
        ToolButton {
            objectName: chip.objectName + "Remove"
            visible: chip.removable
            implicitWidth: 20
            implicitHeight: 20
            padding: 0
            contentItem: VeskaIcon { name: "close"; color: Theme.textSecondary; width: 14; height: 14 }
            onClicked: chip.removed()
        }
    }
}
