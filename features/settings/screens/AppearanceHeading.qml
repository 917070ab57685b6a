import QtQuick
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets

// A section heading of the appearance page: a small icon and the text.
RowLayout {
    property string icon
    property string text
    default property alias trailing: end.data

    spacing: 8
    Layout.fillWidth: true
    Layout.topMargin: 18

    BrightnessColors { id: colours }

    VeskaIcon {
        Layout.preferredWidth: 18
        Layout.preferredHeight: 18
        name: parent.icon
        color: Theme.primary
    }
    Text {
        Layout.fillWidth: true
        text: parent.text
        textFormat: Text.PlainText
        color: colours.text
        font.family: Theme.fontFamily
        font.pixelSize: 15
        font.bold: true
    }
    Item {
        id: end
        implicitWidth: childrenRect.width
        implicitHeight: childrenRect.height
    }
}
