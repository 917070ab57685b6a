import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets

// One destination of the target picker: avatar, bold name, subtitle and the
// check mark of the current choice.
ItemDelegate {
    id: row

    property string name
    property string subtitle
    property string avatarUrl
    property bool selected: false
    // Drawn instead of the avatar when set.
    property string iconName

    contentItem: RowLayout {
        spacing: 12
        VeskaAvatar {
            visible: row.iconName === ""
            size: 40
            avatarUrl: row.avatarUrl
            name: row.name
        }
        Rectangle {
            visible: row.iconName !== ""
            implicitWidth: 40
            implicitHeight: 40
            radius: 20
            color: Qt.alpha(Theme.primary, 0.12)
            VeskaIcon {
                anchors.centerIn: parent
                name: row.iconName
                color: Theme.primary
                width: 22
                height: 22
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Text {
                objectName: "targetName"
                Layout.fillWidth: true
                text: row.name
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: Theme.textPrimary
                font.family: Theme.fontFamily
                font.pixelSize: 15
                font.bold: true
            }
            Text {
                objectName: "targetSubtitle"
                Layout.fillWidth: true
                text: row.subtitle
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: Theme.textSecondary
                font.family: Theme.fontFamily
                font.pixelSize: 12
            }
        }
        VeskaIcon {
            objectName: "targetCheck"
            visible: row.selected
            name: "check_circle"
            color: Theme.primary
            Layout.preferredWidth: 22
            Layout.preferredHeight: 22
        }
    }
}
