import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets

// A fixed mock-up of a group's management menu: its rows do nothing and
// its switches keep their places.
PrototypeScreen {
    id: screen
    objectName: "groupManagementScreen"

    title: "Quản lý nhóm"

    component Section: Text {
        Layout.leftMargin: 16
        Layout.topMargin: 12
        font.family: Theme.fontFamily
        font.pixelSize: 14
        font.bold: true
        color: Theme.textSecondary
    }
    component MenuRow: ItemDelegate {
        id: menuRow
        property string glyph
        property string subtitle
        property color tint: Theme.textPrimary
        Layout.fillWidth: true
        contentItem: RowLayout {
            spacing: 14
            VeskaIcon { implicitWidth: 22; implicitHeight: 22; name: menuRow.glyph; color: menuRow.tint }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 0
                Text { text: menuRow.text; textFormat: Text.PlainText; color: menuRow.tint; font: Theme.bodyMedium }
                Text {
                    visible: menuRow.subtitle !== ""
                    text: menuRow.subtitle
                    textFormat: Text.PlainText
                    color: Theme.textSecondary
                    font: Theme.bodySmall
                }
            }
        }
    }
    component FixedSwitch: RowLayout {
        id: fixedSwitch
        property string text
        property bool on
        Layout.fillWidth: true
        Layout.leftMargin: 16
        Layout.rightMargin: 8
        Text { Layout.fillWidth: true; text: fixedSwitch.text; textFormat: Text.PlainText; color: Theme.textPrimary; font: Theme.bodyMedium }
        Switch {
            objectName: "groupManagementSwitch"
            checked: fixedSwitch.on
            // A mock-up: a tap does not move it.
            checkable: false
        }
    }
    component Divider: Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: Theme.border }

    Flickable {
        anchors.fill: parent
        contentHeight: menu.implicitHeight + 24
        clip: true
        ColumnLayout {
            id: menu
            width: parent.width
            spacing: 2
            Section { text: "Cài đặt nhóm" }
            MenuRow { objectName: "groupManageEdit"; text: "Chỉnh sửa thông tin nhóm"; glyph: "settings" }
            MenuRow { text: "Đổi ảnh nhóm"; glyph: "photo_camera" }
            MenuRow { text: "Liên kết mời vào nhóm"; glyph: "link" }
            Divider {}
            Section { text: "Quản lý thành viên" }
            MenuRow { text: "Thêm thành viên"; glyph: "person_add" }
            MenuRow { objectName: "groupManageAdmins"; text: "Quản trị viên"; subtitle: "3 quản trị viên"; glyph: "admin_panel_settings" }
            MenuRow { text: "Danh sách chặn"; glyph: "block" }
            Divider {}
            Section { text: "Quyền hạn" }
            FixedSwitch { objectName: "groupManageInvite"; text: "Cho phép thành viên mời người khác"; on: true }
            FixedSwitch { objectName: "groupManagePosting"; text: "Chỉ admin được đăng bài"; on: false }
            FixedSwitch { objectName: "groupManageApproval"; text: "Duyệt thành viên mới"; on: true }
            Divider {}
            MenuRow { objectName: "groupManageDelete"; text: "Xóa nhóm"; glyph: "delete"; tint: Theme.error }
        }
    }
}
