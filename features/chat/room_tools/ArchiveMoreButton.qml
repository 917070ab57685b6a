import QtQuick
import QtQuick.Controls
import Tessaly.Chat

// The last row of an archive list that shows one page more.
Item {
    id: row

    property bool shown: false
    property alias text: button.text

    signal clicked()

    height: shown ? button.implicitHeight + 12 : 0
    visible: shown
    MessageDialogButton {
        id: button
        objectName: "archiveMore"
        anchors.centerIn: parent
        onClicked: row.clicked()
    }
}
