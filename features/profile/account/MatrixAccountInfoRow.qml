import QtQuick
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets

// One technical fact of the account: icon, label over a selectable value,
// and an optional control at the right.
Item {
    id: row

    property string iconName
    property string label
    property string value
    default property alias trailing: trailingSlot.data

    implicitHeight: layout.implicitHeight + 20

    RowLayout {
        id: layout
        anchors.fill: parent
        anchors.leftMargin: 14
        anchors.rightMargin: 14
        anchors.topMargin: 10
        anchors.bottomMargin: 10
        spacing: 12

        VeskaIcon {
            Layout.alignment: Qt.AlignTop
            Layout.topMargin: 2
            Layout.preferredWidth: 19
            Layout.preferredHeight: 19
            name: row.iconName
            color: Theme.textSecondary
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Text {
                Layout.fillWidth: true
                text: row.label
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: Theme.textSecondary
                font.family: Theme.fontFamily
                font.pixelSize: 12
            }
            TextEdit {
                objectName: "matrixAccountValue"
                Layout.fillWidth: true
                readOnly: true
                selectByMouse: true
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
                text: row.value
                color: Theme.textPrimary
                font.family: Theme.fontFamily
                font.pixelSize: 14
                font.weight: Font.DemiBold
            }
        }
        Item {
            id: trailingSlot
            implicitWidth: childrenRect.width
            implicitHeight: childrenRect.height
        }
    }
}
