import QtQuick
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Home

// The header of the room info, pinned and search tabs: the tab's icon, its
// title and the pane's close button.
Item {
    id: header

    property string icon
    property string title

    signal closeRequested()

    implicitHeight: 56

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 10
        spacing: 10
        VeskaIcon {
            objectName: "rightPaneTabIcon"
            Layout.preferredWidth: 20
            Layout.preferredHeight: 20
            name: header.icon
            color: Theme.primary
        }
        Text {
            objectName: "rightPaneTitle"
            Layout.fillWidth: true
            text: header.title
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            color: Theme.textPrimary
            font: Theme.titleMedium
        }
        RoomListIconButton {
            objectName: "rightPaneClose"
            icon: "close"
            tooltip: "Đóng bảng chi tiết"
            onClicked: header.closeRequested()
        }
    }
}
