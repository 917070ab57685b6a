import QtQuick
import QtQuick.Controls
import Tessaly.App
import Tessaly.Widgets

// The last resort of the restore screen: new keys in place of the lost ones.
AppButton {
    objectName: "restoreResetLink"
    flat: true
    icon.source: "qrc:/qt/qml/Tessaly/Widgets/icons/restart_alt.svg"
    icon.color: Theme.error
    palette.buttonText: Theme.error
    text: "Quên khóa & không còn thiết bị cũ? Tạo khóa bảo mật mới"
    onClicked: AppRouter.push("/recovery-key-setup")
}
