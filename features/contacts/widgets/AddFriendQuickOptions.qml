import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets

// The ways to find people besides the search: scanning a code, the phone's
// contacts and a new group.
ColumnLayout {
    id: options

    signal scanRequested()
    signal phoneContactsRequested()
    signal newGroupRequested()

    spacing: 12

    component OptionItem: ItemDelegate {
        id: item
        property string iconName
        property color tint
        property string title
        property string subtitle

        Layout.fillWidth: true
        implicitHeight: 76
        background: Rectangle {
            radius: 16
            color: item.hovered ? Qt.rgba(item.tint.r, item.tint.g, item.tint.b, 0.06) : Theme.surface
            border.color: Theme.border
        }
        contentItem: RowLayout {
            spacing: 14
            Rectangle {
                Layout.preferredWidth: 44
                Layout.preferredHeight: 44
                radius: 22
                color: Qt.rgba(item.tint.r, item.tint.g, item.tint.b, 0.12)
                VeskaIcon {
                    anchors.centerIn: parent
                    width: 22
                    height: 22
                    name: item.iconName
                    color: item.tint
                }
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                Text {
                    Layout.fillWidth: true
                    text: item.title
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: Theme.textPrimary
                    font.family: Theme.fontFamily
                    font.pixelSize: 15
                    font.weight: Font.Bold
                }
                Text {
                    Layout.fillWidth: true
                    text: item.subtitle
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: Theme.textSecondary
                    font.family: Theme.fontFamily
                    font.pixelSize: 13
                }
            }
            VeskaIcon {
                Layout.preferredWidth: 20
                Layout.preferredHeight: 20
                name: "chevron_right"
                color: Theme.textTertiary
            }
        }
    }

    OptionItem {
        objectName: "optionScanQr"
        iconName: "qr_code_scanner"
        tint: Theme.primary
        title: "Quét mã QR"
        subtitle: "Quét mã QR để kết bạn & nhắn tin tức thì"
        onClicked: options.scanRequested()
    }
    OptionItem {
        objectName: "optionPhoneContacts"
        iconName: "phone_android"
        tint: "#10B981"
        title: "Danh bạ điện thoại"
        subtitle: "Tìm bạn bè từ danh bạ lưu trên máy"
        onClicked: options.phoneContactsRequested()
    }
    OptionItem {
        objectName: "optionNewGroup"
        iconName: "group_add"
        tint: "#8B5CF6"
        title: "Tạo nhóm mới"
        subtitle: "Tạo phòng chat nhóm làm việc hoặc gia đình"
        onClicked: options.newGroupRequested()
    }
}
