import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// What can be done with the own cover; viewing and removing only while
// there is a cover of the wall's own.
WallSheet {
    id: sheet
    objectName: "wallCoverSheet"

    property bool hasCover: false

    signal viewRequested()
    signal cameraRequested()
    signal uploadRequested()
    signal presetsRequested()
    signal removeRequested()

    title: "Ảnh bìa trang cá nhân"

    WallSheetEntry {
        objectName: "wallCoverView"
        visible: sheet.hasCover
        iconName: "image"
        title: "Xem ảnh bìa"
        onClicked: { sheet.close(); sheet.viewRequested() }
    }
    WallSheetEntry {
        objectName: "wallCoverCamera"
        iconName: "photo_camera"
        title: "Chụp ảnh mới"
        onClicked: { sheet.close(); sheet.cameraRequested() }
    }
    WallSheetEntry {
        objectName: "wallCoverUpload"
        iconName: "folder_open"
        title: "Tải ảnh lên từ thiết bị"
        onClicked: { sheet.close(); sheet.uploadRequested() }
    }
    WallSheetEntry {
        objectName: "wallCoverPresets"
        iconName: "palette"
        title: "Chọn từ bộ sưu tập mẫu Tessaly"
        onClicked: { sheet.close(); sheet.presetsRequested() }
    }
    WallSheetEntry {
        objectName: "wallCoverRemove"
        visible: sheet.hasCover
        iconName: "delete"
        title: "Gỡ ảnh bìa"
        danger: true
        onClicked: { sheet.close(); sheet.removeRequested() }
    }
}
