import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.Widgets
import Tessaly.App
import Tessaly.Home

// The bottom sheet of the saved accounts: switch, sign one out of the
// device, or add another. Opened by AccountSwitcherSheet.show.
Popup {
    id: sheet
    objectName: "accountSwitcherSheet"

    required property AccountSwitcherController controller
    // What the sheet closes with: "" or "add_account".
    property string result: ""

    function closeWith(value) {
        result = value
        close()
    }
    function openAddAccount() { AppRouter.push("/add-account") }

    modal: true
    focus: true
    width: parent ? parent.width : 0
    height: Math.min(implicitHeight, parent ? parent.height * 0.9 : implicitHeight)
    y: parent ? parent.height - height : 0
    padding: 0
    topPadding: 8
    bottomPadding: 16
    background: Rectangle { color: Theme.surface; radius: 20 }
    Component.onCompleted: {
        controller.primaryColor = Theme.primary
        open()
    }
    onClosed: controller.finish(result)

    Connections {
        target: sheet.controller
        function onCloseRequested() { sheet.closeWith("") }
        function onSignInRequested() { AppRouter.go("/login") }
    }

    Dialog {
        id: confirm
        objectName: "accountRemovalConfirm"
        property string userId: ""
        parent: Overlay.overlay
        modal: true
        anchors.centerIn: parent
        width: Math.min(400, parent ? parent.width - 48 : 400)
        title: "Xác nhận đăng xuất"
        contentItem: Text {
            objectName: "accountRemovalConfirmText"
            text: "Bạn có chắc muốn đăng xuất tài khoản " + confirm.userId + " khỏi thiết bị này?"
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: Theme.textPrimary
        }
        footer: DialogButtonBox {
            Button {
                objectName: "accountRemovalCancel"
                text: "Hủy"
                onClicked: confirm.close()
            }
            Button {
                objectName: "accountRemovalConfirmButton"
                text: "Đăng xuất"
                palette.buttonText: "#EF4444"
                onClicked: {
                    confirm.close()
                    sheet.controller.removeAccount(confirm.userId)
                }
            }
        }
    }

    contentItem: ColumnLayout {
        spacing: 12
        Rectangle {
            Layout.alignment: Qt.AlignHCenter
            width: 40
            height: 4
            radius: 2
            color: Theme.border
        }
        RowLayout {
            Layout.leftMargin: 20
            Layout.rightMargin: 12
            Text {
                objectName: "accountSwitcherTitle"
                Layout.fillWidth: true
                text: "Tài khoản đang kết nối"
                font.bold: true
                font.pixelSize: 18
                color: Theme.textPrimary
            }
            VeskaIcon {
                objectName: "accountSwitcherClose"
                implicitWidth: 24
                implicitHeight: 24
                name: "close"
                color: Theme.textSecondary
                MouseArea { anchors.fill: parent; onClicked: sheet.closeWith("") }
            }
        }
        BusyIndicator {
            objectName: "accountSwitcherLoading"
            Layout.alignment: Qt.AlignHCenter
            visible: sheet.controller.loading
            running: visible
        }
        Text {
            objectName: "accountSwitcherEmpty"
            Layout.alignment: Qt.AlignHCenter
            visible: !sheet.controller.loading && sheet.controller.accounts.length === 0
            text: "Chưa có tài khoản nào được lưu"
            color: Theme.textSecondary
        }
        ColumnLayout {
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            spacing: 8
            visible: !sheet.controller.loading
            Repeater {
                model: sheet.controller.accounts
                delegate: Rectangle {
                    id: row
                    required property var modelData
                    required property int index
                    objectName: "accountRow_" + index
                    Layout.fillWidth: true
                    implicitHeight: 68
                    radius: 12
                    color: modelData.current ? Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, 0.08)
                                             : "transparent"
                    border.width: modelData.current ? 1.5 : 1
                    border.color: modelData.current ? Theme.primary : Theme.border
                    MouseArea {
                        anchors.fill: parent
                        enabled: !row.modelData.switching
                        onClicked: sheet.controller.switchTo(row.modelData.userId)
                    }
                    RowLayout {
                        anchors.fill: parent
                        anchors.leftMargin: 12
                        anchors.rightMargin: 12
                        spacing: 12
                        Item {
                            implicitWidth: 44
                            implicitHeight: 44
                            VeskaAvatar {
                                size: 44
                                avatarUrl: row.modelData.avatarUrl
                                name: row.modelData.shortName
                            }
                            Rectangle {
                                visible: row.modelData.current
                                width: 14
                                height: 14
                                radius: 7
                                color: "#22C55E"
                                border.width: 2
                                border.color: Theme.surface
                                anchors.right: parent.right
                                anchors.bottom: parent.bottom
                            }
                        }
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 2
                            RowLayout {
                                spacing: 6
                                Text {
                                    objectName: "accountRowName_" + row.index
                                    text: row.modelData.shortName
                                    textFormat: Text.PlainText
                                    font.weight: row.modelData.current ? Font.Bold : Font.DemiBold
                                    font.pixelSize: 15
                                    color: Theme.textPrimary
                                    elide: Text.ElideRight
                                }
                                Rectangle {
                                    implicitWidth: hsText.implicitWidth + 10
                                    implicitHeight: hsText.implicitHeight + 4
                                    radius: 6
                                    color: Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, 0.1)
                                    Text {
                                        id: hsText
                                        objectName: "accountRowHomeserver_" + row.index
                                        anchors.centerIn: parent
                                        text: row.modelData.homeserver
                                        textFormat: Text.PlainText
                                        font.pixelSize: 10
                                        color: Theme.accentText
                                    }
                                }
                            }
                            Text {
                                objectName: "accountRowUserId_" + row.index
                                Layout.fillWidth: true
                                text: row.modelData.userId
                                textFormat: Text.PlainText
                                font.pixelSize: 12
                                color: Theme.textSecondary
                                elide: Text.ElideRight
                            }
                        }
                        BusyIndicator {
                            objectName: "accountRowSpinner_" + row.index
                            visible: row.modelData.switching
                            running: visible
                            implicitWidth: 20
                            implicitHeight: 20
                        }
                        VeskaIcon {
                            objectName: "accountRowCheck_" + row.index
                            visible: !row.modelData.switching && row.modelData.current
                            implicitWidth: 22
                            implicitHeight: 22
                            name: "check_circle"
                            color: Theme.primary
                        }
                        Item {
                            objectName: "accountRowLogout_" + row.index
                            visible: !row.modelData.switching && !row.modelData.current
                            enabled: sheet.controller.canRemove
                            implicitWidth: 32
                            implicitHeight: 32
                            opacity: enabled ? 1 : 0.4
                            VeskaIcon {
                                anchors.centerIn: parent
                                width: 22
                                height: 22
                                name: "logout"
                                color: Theme.textSecondary
                            }
                            MouseArea {
                                id: logoutArea
                                anchors.fill: parent
                                hoverEnabled: true
                                onClicked: {
                                    confirm.userId = row.modelData.userId
                                    confirm.open()
                                }
                            }
                            ToolTip.visible: logoutArea.containsMouse
                            ToolTip.text: "Đăng xuất tài khoản này"
                        }
                    }
                }
            }
        }
        Button {
            objectName: "accountSwitcherAdd"
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            implicitHeight: 48
            flat: true
            text: "Thêm tài khoản Matrix / SSO khác"
            onClicked: sheet.closeWith("add_account")
        }
    }
}
