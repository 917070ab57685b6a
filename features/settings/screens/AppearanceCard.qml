import QtQuick
import QtQuick.Layouts

// A rounded card of the settings pages; its rows stack, each drawing the
// 1 px divider above itself when it is not the first.
Rectangle {
    default property alias rows: column.data
    property int padding: 0

    Layout.fillWidth: true
    implicitHeight: column.implicitHeight + 2 * padding
    radius: 16
    color: colours.card
    border.width: 1
    border.color: colours.divider

    BrightnessColors { id: colours }

    ColumnLayout {
        id: column
        x: parent.padding
        y: parent.padding
        width: parent.width - 2 * parent.padding
        spacing: 0
    }
}
