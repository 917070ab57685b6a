import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets

// Selection mode's toolbar: select all or none, the count, and the sign-out of the selection.
Rectangle {
    id: toolbar

    property var controller

    implicitHeight: row.implicitHeight + 16
    radius: 12
    color: Qt.rgba(Theme.error.r, Theme.error.g, Theme.error.b, 0.06)

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.margins: 8
        spacing: 10

        Button {
            objectName: "sessionsSelectAll"
            flat: true
            enabled: !toolbar.controller.removalRunning
            text: toolbar.controller.allSelected ? "Bỏ chọn tất cả" : "Chọn tất cả"
            onClicked: toolbar.controller.toggleSelectAll()
        }
        Text {
            objectName: "sessionsSelectedCount"
            Layout.fillWidth: true
            text: "Đã chọn " + toolbar.controller.selectedCount
            textFormat: Text.PlainText
            color: Theme.textPrimary
            font.family: Theme.fontFamily
            font.pixelSize: 14
        }
        SessionSmallButton {
            objectName: "sessionsSignOutSelected"
            accent: Theme.error
            iconName: "logout"
            busy: toolbar.controller.removalRunning
            enabled: toolbar.controller.selectedCount > 0 && !toolbar.controller.removalRunning
            text: "Đăng xuất"
            onClicked: toolbar.controller.removeSelectedSessions()
        }
    }
}
