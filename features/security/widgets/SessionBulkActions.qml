import QtQuick
import QtQuick.Controls
import Tessaly.App
import Tessaly.Widgets

// The bulk actions of the other sessions: a menu outside selection mode, "Xong" in it.
Item {
    id: actions

    property var controller

    implicitWidth: controller.selectionMode ? doneButton.implicitWidth : menuButton.implicitWidth
    implicitHeight: 40

    ToolButton {
        id: menuButton
        objectName: "sessionsBulkMenuButton"
        visible: !actions.controller.selectionMode
        enabled: !actions.controller.removalRunning
        anchors.right: parent.right
        ToolTip.visible: hovered
        ToolTip.text: "Thao tác hàng loạt"
        contentItem: VeskaIcon { name: "checklist"; color: Theme.textSecondary }
        onClicked: menu.open()

        Menu {
            id: menu
            objectName: "sessionsBulkMenu"
            y: menuButton.height

            MenuItem {
                objectName: "bulkSelect"
                text: "Chọn nhiều thiết bị"
                icon.source: "qrc:/qt/qml/Tessaly/Widgets/icons/checklist.svg"
                onTriggered: actions.controller.setSelectionMode(true)
            }
            MenuItem {
                objectName: "bulkUnverified"
                enabled: actions.controller.unverifiedCount > 0
                contentItem: Column {
                    Text {
                        text: "Đăng xuất phiên chưa xác thực"
                        color: Theme.textPrimary
                        font.family: Theme.fontFamily
                        font.pixelSize: 14
                    }
                    Text {
                        textFormat: Text.PlainText
                        objectName: "bulkUnverifiedSubtitle"
                        text: actions.controller.unverifiedCount === 0
                              ? "Không có thiết bị nào" : actions.controller.unverifiedCount + " thiết bị"
                        color: Theme.textSecondary
                        font.family: Theme.fontFamily
                        font.pixelSize: 12
                    }
                }
                onTriggered: actions.controller.removeUnverifiedSessions()
            }
            MenuSeparator {}
            MenuItem {
                objectName: "bulkAll"
                contentItem: Text {
                    text: "Đăng xuất tất cả"
                    color: Theme.error
                    font.family: Theme.fontFamily
                    font.pixelSize: 14
                    font.bold: true
                }
                onTriggered: actions.controller.removeAllOtherSessions()
            }
        }
    }

    Button {
        id: doneButton
        objectName: "sessionsSelectionDone"
        visible: actions.controller.selectionMode
        enabled: !actions.controller.removalRunning
        anchors.right: parent.right
        flat: true
        text: "Xong"
        onClicked: actions.controller.setSelectionMode(false)
    }
}
