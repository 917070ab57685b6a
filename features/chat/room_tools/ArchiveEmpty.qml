import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Chat
import Tessaly.Widgets

// An empty tab of the room archive, with its create button when it has one.
ColumnLayout {
    id: empty

    property string icon
    property string text
    property string actionText

    signal actionTriggered()

    anchors.centerIn: parent
    spacing: 8
    VeskaIcon {
        Layout.alignment: Qt.AlignHCenter
        implicitWidth: 40
        implicitHeight: 40
        name: empty.icon
        color: Theme.textTertiary
    }
    Text {
        Layout.alignment: Qt.AlignHCenter
        text: empty.text
        textFormat: Text.PlainText
        color: Theme.textSecondary
        font: Theme.bodyMedium
    }
    MessageDialogButton {
        objectName: "archiveEmptyAction"
        Layout.alignment: Qt.AlignHCenter
        visible: empty.actionText !== ""
        text: empty.actionText
        highlighted: true
        onClicked: empty.actionTriggered()
    }
}
