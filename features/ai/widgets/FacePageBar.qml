import QtQuick
import QtQuick.Controls
import Tessaly.App
import Tessaly.Widgets

// The face pages' app bar: a back button that asks the page to close, and
// the centred title.
Rectangle {
    id: bar

    property string title
    property string backName

    signal back()

    implicitHeight: 56
    color: Theme.isDark ? "#1C2E24" : "white"

    ToolButton {
        objectName: bar.backName
        anchors { left: parent.left; leftMargin: 4; verticalCenter: parent.verticalCenter }
        contentItem: VeskaIcon { name: "arrow_back"; color: Theme.textPrimary }
        onClicked: bar.back()
    }
    Text {
        objectName: bar.objectName + "Title"
        anchors.centerIn: parent
        text: bar.title
        textFormat: Text.PlainText
        color: Theme.textPrimary
        font.family: Theme.fontFamily
        font.pixelSize: 16
        font.weight: Font.DemiBold
    }
}
