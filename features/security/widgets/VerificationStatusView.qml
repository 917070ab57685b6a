import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Security

// A centred state of a verification page: a spinner or an icon, a title, a
// text and the buttons given as children, one under the other.
Item {
    id: view

    property bool busy: false
    property string iconName
    property color iconColor: Theme.primary
    property int iconSize: 64
    property string title
    property color titleColor: Theme.textPrimary
    property string text
    default property alias actions: buttons.data

    anchors.fill: parent

    ColumnLayout {
        anchors.centerIn: parent
        width: Math.min(view.width - 48, 480)
        spacing: 16

        BusyIndicator {
            visible: view.busy
            running: visible
            Layout.alignment: Qt.AlignHCenter
            palette.dark: Theme.primary
        }
        VeskaIcon {
            visible: !view.busy && view.iconName.length > 0
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: view.iconSize
            Layout.preferredHeight: view.iconSize
            name: view.iconName
            color: view.iconColor
        }
        VerificationText {
            objectName: view.objectName + "Title"
            visible: view.title.length > 0
            text: view.title
            title: true
            color: view.titleColor
        }
        VerificationText {
            objectName: view.objectName + "Text"
            visible: view.text.length > 0
            text: view.text
            color: view.busy ? Theme.textPrimary : Theme.textSecondary
        }
        ColumnLayout {
            id: buttons
            Layout.fillWidth: true
            Layout.topMargin: 8
            spacing: 12
        }
    }
}
