import QtQuick
import QtQuick.Controls
import Tessaly.App
import Tessaly.Widgets

// The account screens' app bar: a back arrow and a bold title.
Rectangle {
    id: bar

    property string title
    signal backRequested()

    implicitHeight: 56
    color: Theme.appBarBackground

    ToolButton {
        objectName: "accountBarBack"
        anchors.left: parent.left
        anchors.leftMargin: 4
        anchors.verticalCenter: parent.verticalCenter
        contentItem: VeskaIcon { name: "arrow_back"; color: Theme.appBarForeground }
        onClicked: bar.backRequested()
    }

    Text {
        objectName: "accountBarTitle"
        anchors.centerIn: parent
        width: Math.min(implicitWidth, parent.width - 112)
        text: bar.title
        textFormat: Text.PlainText
        elide: Text.ElideRight
        color: Theme.appBarForeground
        font.family: Theme.fontFamily
        font.pixelSize: 17
        font.bold: true
    }
}
