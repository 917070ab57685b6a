import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets

// The rounded search field of the wall's sheets.
Rectangle {
    id: box

    property alias text: field.text
    property alias hint: field.placeholderText

    implicitHeight: 40
    radius: 20
    color: Theme.isDark ? Qt.rgba(1, 1, 1, 0.06) : "#F1F5F9"

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        spacing: 6
        VeskaIcon { name: "search"; color: Theme.textSecondary; width: 18; height: 18 }
        TextField {
            id: field
            objectName: "sheetSearchField"
            Layout.fillWidth: true
            background: null
            color: Theme.textPrimary
            font.family: Theme.fontFamily
            font.pixelSize: 14
            PlainPlaceholder { field: field }
        }
    }
}
