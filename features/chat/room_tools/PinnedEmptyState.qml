import QtQuick
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets

// The centred icon, title and hint of an empty list of the pinned screen.
ColumnLayout {
    id: empty

    property string icon
    property string title
    property string hint

    anchors.centerIn: parent
    width: parent ? parent.width - 64 : 300
    spacing: 8
    VeskaIcon {
        Layout.alignment: Qt.AlignHCenter
        implicitWidth: 44
        implicitHeight: 44
        name: empty.icon
        color: Theme.textTertiary
    }
    Text {
        objectName: empty.objectName + "Title"
        Layout.fillWidth: true
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: empty.title
        textFormat: Text.PlainText
        color: Theme.textPrimary
        font: Theme.titleSmall
    }
    Text {
        objectName: empty.objectName + "Hint"
        Layout.fillWidth: true
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: empty.hint
        textFormat: Text.PlainText
        color: Theme.textSecondary
        font: Theme.bodySmall
    }
}
