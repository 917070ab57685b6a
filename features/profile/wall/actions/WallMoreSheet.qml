import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The wall's more options: the profile details, the id and the Matrix link
// to copy, and on another user's wall the block. Each entry closes the sheet
// first, then asks its action.
WallSheet {
    id: sheet
    objectName: "wallMoreSheet"

    property string userId
    property bool isMe: false

    signal detailsRequested()
    signal copyIdRequested()
    signal shareRequested()
    signal blockRequested()

    WallSheetEntry {
        objectName: "wallMoreDetails"
        iconName: "person"
        title: "Xem hồ sơ chi tiết"
        subtitle: "Xem mã nhân viên, trạng thái hoạt động và bảo mật"
        onClicked: { sheet.close(); sheet.detailsRequested() }
    }
    WallSheetEntry {
        objectName: "wallMoreCopyId"
        iconName: "copy"
        title: "Sao chép Matrix ID"
        subtitle: sheet.userId
        onClicked: { sheet.close(); sheet.copyIdRequested() }
    }
    WallSheetEntry {
        objectName: "wallMoreShare"
        iconName: "share"
        title: "Chia sẻ trang cá nhân"
        onClicked: { sheet.close(); sheet.shareRequested() }
    }
    WallSheetEntry {
        objectName: "wallMoreBlock"
        visible: !sheet.isMe
        iconName: "block"
        title: "Chặn người dùng này"
        danger: true
        onClicked: { sheet.close(); sheet.blockRequested() }
    }
}
