import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Home
import Tessaly.Widgets

// The own account's new-device alert, one at a time, and the confirmation
// that signs the device out.
Item {
    id: host

    NewDeviceAlertController {
        id: alerts
        objectName: "newDeviceAlerts"
        onNavigate: location => AppRouter.push(location)
        onReported: text => VeskaToast.show(host, text)
        onChanged: if (open) dialogs.active = true
    }

    // Both dialogs are made with the first alert and kept: most starts have
    // none. The binding covers an alert open from the start; the handler
    // above keeps them once it is over.
    Loader {
        id: dialogs
        active: alerts.open
        sourceComponent: Item {
            SecurityAlertDialog {
                id: alertDialog
                objectName: "newDeviceAlertDialog"
                closePolicy: Popup.NoAutoClose
                visible: alerts.open && !alerts.confirming
                onOpened: alerts.shown()

                contentItem: ColumnLayout {
                    spacing: 12
                    SecurityAlertHeading {
                        text: "Đăng nhập mới. Đây có phải là bạn không?"
                    }
                    Column {
                        Layout.fillWidth: true
                        Layout.leftMargin: 48
                        spacing: 4
                        Text {
                            objectName: "newDeviceName"
                            width: parent.width
                            text: alerts.displayName
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            font.family: Theme.fontFamily
                            font.pixelSize: 14
                            color: Theme.textPrimary
                        }
                        Text {
                            objectName: "newDeviceDetail"
                            width: parent.width
                            text: alerts.detail
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            font.family: Theme.fontFamily
                            font.pixelSize: 12
                            color: Theme.textSecondary
                        }
                    }
                    RowLayout {
                        Layout.alignment: Qt.AlignRight
                        spacing: 8
                        Button {
                            objectName: "newDeviceNotMe"
                            text: "Không"
                            flat: true
                            palette.buttonText: "#DC2626"
                            background: Rectangle {
                                radius: 8
                                color: "transparent"
                                border.width: 1
                                border.color: "#DC2626"
                            }
                            onClicked: alerts.notMe()
                        }
                        Button {
                            objectName: "newDeviceItWasMe"
                            text: "Đó là tôi"
                            palette.buttonText: "white"
                            background: Rectangle {
                                radius: 8
                                color: "#111827"
                            }
                            onClicked: alerts.itWasMe()
                        }
                    }
                }
            }

            SecurityAlertDialog {
                id: confirmDialog
                objectName: "newDeviceSignOutDialog"
                visible: alerts.open && alerts.confirming
                title: "Đăng xuất thiết bị lạ?"
                // The barrier counts as no.
                onRejected: alerts.cancelSignOut()

                contentItem: ColumnLayout {
                    spacing: 12
                    Text {
                        textFormat: Text.PlainText
                        Layout.fillWidth: true
                        text: "Hệ thống sẽ ngay lập tức hủy phiên đăng nhập của thiết bị \"" + alerts.displayName + "\" ("
                              + alerts.deviceId + ")."
                        wrapMode: Text.Wrap
                        font.family: Theme.fontFamily
                        font.pixelSize: 14
                        color: Theme.textPrimary
                    }
                    // The homeserver asks for the account's password before it signs a device out.
                    TextField {
                        id: password
                        objectName: "newDevicePassword"
                        Layout.fillWidth: true
                        echoMode: TextInput.Password
                        placeholderText: "Mật khẩu tài khoản"
                        enabled: !alerts.busy
                    }
                    RowLayout {
                        Layout.alignment: Qt.AlignRight
                        spacing: 8
                        Button {
                            objectName: "newDeviceSignOutCancel"
                            text: "Hủy"
                            flat: true
                            enabled: !alerts.busy
                            onClicked: alerts.cancelSignOut()
                        }
                        Button {
                            objectName: "newDeviceSignOut"
                            text: "Đăng xuất ngay"
                            enabled: !alerts.busy && password.text.length > 0
                            palette.buttonText: "white"
                            background: Rectangle {
                                radius: 8
                                color: "#DC2626"
                            }
                            onClicked: alerts.signOutDevice(password.text)
                        }
                    }
                }
            }
        }
    }
}
