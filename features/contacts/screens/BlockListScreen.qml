import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Contacts

// The users the account ignores, each with its way back.
Rectangle {
    id: root
    objectName: "blockListScreen"
    color: Theme.background

    readonly property BlockListController controller: controller

    BlockListController {
        id: controller
        view: root
    }
    Component.onCompleted: controller.load()

    VeskaAppBar {
        id: bar
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        title: "Blocked Users"
    }

    Item {
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom

        BusyIndicator {
            objectName: "blockListLoading"
            anchors.centerIn: parent
            visible: controller.loading
            running: visible
        }

        Column {
            objectName: "blockListEmpty"
            anchors.centerIn: parent
            visible: !controller.loading && controller.blockedUsers.length === 0
            spacing: 12
            VeskaIcon {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 64
                height: 64
                name: "block"
                color: Theme.textSecondary
            }
            Text {
                objectName: "blockListEmptyText"
                anchors.horizontalCenter: parent.horizontalCenter
                text: "No blocked users"
                color: Theme.textSecondary
                font.family: Theme.fontFamily
                font.pixelSize: 16
            }
        }

        ListView {
            objectName: "blockList"
            anchors.fill: parent
            visible: !controller.loading && controller.blockedUsers.length > 0
            clip: true
            model: controller.blockedUsers
            delegate: Item {
                id: row
                required property string modelData
                required property int index
                objectName: "blockedUser_" + modelData
                width: ListView.view.width
                height: 64

                Rectangle {
                    visible: row.index > 0
                    anchors.top: parent.top
                    anchors.left: parent.left
                    anchors.right: parent.right
                    height: 1
                    color: Theme.border
                }
                RowLayout {
                    anchors.fill: parent
                    anchors.leftMargin: 16
                    anchors.rightMargin: 8
                    spacing: 16
                    VeskaAvatar {
                        size: 40
                        name: row.modelData
                    }
                    Text {
                        objectName: "blockedUserId"
                        Layout.fillWidth: true
                        text: row.modelData
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        color: Theme.textPrimary
                        font.family: Theme.fontFamily
                        font.pixelSize: 16
                    }
                    Button {
                        objectName: "unblockButton"
                        flat: true
                        text: "Unblock"
                        enabled: !controller.unblocking
                        onClicked: controller.unblock(row.modelData)
                    }
                }
            }
        }
    }
}
