import QtQuick
import QtQuick.Controls
import Tessaly.App

// The last resort of the restore screen: new keys in place of the lost ones.
Button {
    objectName: "restoreResetLink"
    flat: true
    icon.source: "qrc:/qt/qml/Tessaly/Widgets/icons/restart_alt.svg"
    icon.color: Theme.error
    palette.buttonText: Theme.error
    // A single "&" would mark the next letter as a shortcut instead.
    text: "Quên khóa && không còn thiết bị cũ? Tạo khóa bảo mật mới"
    onClicked: AppRouter.push("/recovery-key-setup")
}
