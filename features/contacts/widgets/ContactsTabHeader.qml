import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets

// The title row of a tab's list, with the tab's sort menu at its end and on
// the groups tab a "Tạo nhóm" button.
Item {
    id: header

    property string title
    property bool offersGroupCreation: false
    // The tab's sort menu.
    default property alias trailing: trailingRow.data

    implicitHeight: 52

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 4
        spacing: 4
        Text {
            objectName: "contactsTabTitle"
            Layout.fillWidth: true
            text: header.title
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: Theme.textSecondary
            font: Theme.labelLarge
        }
        AppButton {
            objectName: "contactsCreateGroup"
            visible: header.offersGroupCreation
            flat: true
            text: "Tạo nhóm"
            icon.source: "qrc:/qt/qml/Tessaly/Widgets/icons/group_add.svg"
            icon.color: Theme.primary
            onClicked: AppRouter.push("/create-group")
        }
        Row {
            id: trailingRow
        }
    }
}
