import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Profile

// Where a new own avatar comes from: the camera or the device's pictures.
Popup {
    id: sheet
    objectName: "avatarPickerSheet"

    // Where the upload's snack bars appear.
    property Item host: null
    readonly property alias upload: upload

    parent: Overlay.overlay
    modal: true
    x: 0
    y: parent ? parent.height - height : 0
    width: parent ? parent.width : 0
    padding: 16
    background: Rectangle {
        color: Theme.surface
        radius: 20
        Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 20; color: parent.color }
    }

    AvatarUpload {
        id: upload
        onStarted: message => sheet.snack(message, false)
        onSucceeded: message => sheet.snack(message, false)
        onFailed: message => sheet.snack(message, true)
    }

    function snack(message, failure) {
        if (!host)
            return
        if (failure)
            SnackBar.showError(host, message, 4000)
        else
            SnackBar.show(host, message, 4000)
    }

    contentItem: ColumnLayout {
        spacing: 4
        Text {
            Layout.fillWidth: true
            Layout.bottomMargin: 8
            text: "Đổi ảnh đại diện"
            textFormat: Text.PlainText
            color: Theme.textPrimary
            font.family: Theme.fontFamily
            font.pixelSize: 17
            font.bold: true
        }
        Repeater {
            model: [
                { key: "camera", icon: "photo_camera", title: "Chụp ảnh mới",
                  subtitle: "Mở máy ảnh chụp và cập nhật avatar" },
                { key: "gallery", icon: "image", title: "Chọn ảnh từ thư viện",
                  subtitle: "Chọn ảnh có sẵn trên thiết bị của bạn" }
            ]
            ItemDelegate {
                required property var modelData
                objectName: "avatarSource_" + modelData.key
                Layout.fillWidth: true
                onClicked: {
                    sheet.close()
                    if (modelData.key === "camera")
                        upload.takePhoto()
                    else
                        upload.pickFromGallery()
                }
                contentItem: RowLayout {
                    spacing: 12
                    VeskaIcon { width: 24; height: 24; name: modelData.icon; color: Theme.primary }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 2
                        Text {
                            text: modelData.title
                            textFormat: Text.PlainText
                            color: Theme.textPrimary
                            font.family: Theme.fontFamily
                            font.bold: true
                        }
                        Text {
                            Layout.fillWidth: true
                            text: modelData.subtitle
                            textFormat: Text.PlainText
                            color: Theme.textSecondary
                            font.family: Theme.fontFamily
                            font.pixelSize: 12
                            wrapMode: Text.Wrap
                        }
                    }
                }
            }
        }
    }
}
