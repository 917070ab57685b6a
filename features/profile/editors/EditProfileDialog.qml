import QtQuick
import QtQuick.Controls
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Profile

// The own profile's editor of the display name, the corporate identity and
// the personal contact fields. Each open() starts from the inputs of that
// moment; closing drops the edits.
ProfileEditorFrame {
    id: dialog
    objectName: "editProfileDialog"

    // The signed-in user's id and the name the screen shows.
    property string userId
    property string displayName
    // The screen's last load of the own contact map.
    property var contactInfo: ({})
    // Where the snack bars appear: the screen the dialog opens over.
    property Item host: null
    // Opened by the avatar entry, and by the screen's own avatar.
    readonly property AvatarPickerSheet avatarSheet: AvatarPickerSheet { host: dialog.host; parent: dialog.parent }

    // Everything was written and the dialog closed; the screen reloads.
    signal saved()

    titleText: "Chỉnh sửa thông tin & Tên hiển thị"
    titleIcon: "edit"
    titleBusy: form ? form.loading : false
    buttonPrefix: "editProfile"

    content: EditProfileContent {
        id: editContent
        wide: dialog.wide
        maximumHeight: dialog.maximumContentHeight
        onAvatarRequested: {
            dialog.close()
            dialog.avatarSheet.open()
        }
        Component.onCompleted: editContent.form.startFor(dialog.displayName, dialog.userId, dialog.contactInfo)
    }

    Connections {
        target: dialog.form
        function onSaved(name) {
            dialog.close()
            dialog.saved()
            if (dialog.host)
                SnackBar.show(dialog.host, "Đã cập nhật tên hiển thị \"" + name + "\" & hồ sơ cá nhân!", 4000)
        }
        function onSaveFailed(error) {
            dialog.contentItem.item.notify("Lỗi lưu thông tin: " + error)
        }
        function onNamesMissing() {
            dialog.contentItem.item.notify("Vui lòng nhập Tên hiển thị hoặc Họ và tên")
        }
    }
}
