import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets

// The post-login gate's two dialogs: first setup of a new account, or the
// restore of keys the account already has. Only a button closes it; its
// choice goes to `answered`, -1 when it closed without one.
SecurityDialog {
    id: dialog

    // "setupNew" or "restoreExisting".
    property string kind: "setupNew"
    property int choice: -1
    readonly property bool restoring: kind === "restoreExisting"
    signal answered(int choice)

    function ask(promptKind) {
        kind = promptKind
        choice = -1
        open()
    }
    function choose(value) {
        choice = value
        close()
    }

    objectName: "encryptionGateDialog"
    width: parent ? Math.min(parent.width - 48, 480) : 0
    closePolicy: Popup.NoAutoClose
    onClosed: answered(choice)

    header: RowLayout {
        spacing: 10
        VeskaIcon {
            Layout.leftMargin: 20
            Layout.topMargin: 20
            implicitWidth: 24
            implicitHeight: 24
            name: dialog.restoring ? "enhanced_encryption" : "shield"
            color: Theme.primary
        }
        Text {
            objectName: "encryptionGateTitle"
            Layout.topMargin: 20
            Layout.rightMargin: 20
            Layout.fillWidth: true
            text: dialog.restoring ? "Khôi phục tin nhắn mã hoá" : "Thiết lập bảo mật lần đầu"
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.family: Theme.fontFamily
            font.pixelSize: 18
            font.bold: true
            color: Theme.textPrimary
        }
    }

    contentItem: ColumnLayout {
        spacing: 14
        SecurityDialogText {
            objectName: "encryptionGateText"
            text: dialog.restoring
                  ? "Tài khoản của bạn đã có khoá bảo mật trên máy chủ. Nhập khoá phục hồi để đọc lại tin nhắn cũ và xác minh với thiết bị khác."
                  : "Chào mừng bạn! Tài khoản mới của bạn chưa có khóa sao lưu tin nhắn mã hóa đầu cuối (E2EE). Hãy tạo khóa ngay để bảo vệ lịch sử trò chuyện."
        }
        SecurityNote {
            objectName: "encryptionGateNote"
            iconName: dialog.restoring ? "warning" : "key"
            tint: dialog.restoring ? Theme.warning : Theme.primary
            text: dialog.restoring
                  ? "Bỏ qua thì tin nhắn cũ sẽ hiện \"không giải mã được\"."
                  : "Hệ thống sẽ cấp một Khóa phục hồi 48 ký tự duy nhất. Lưu lại khóa này giúp bạn đọc được toàn bộ tin nhắn khi đổi điện thoại hoặc đăng nhập thêm trên máy tính."
        }
        AppButton {
            objectName: "encryptionGateResetButton"
            visible: dialog.restoring
            Layout.alignment: Qt.AlignLeft
            flat: true
            icon.source: "qrc:/qt/qml/Tessaly/Widgets/icons/restart_alt.svg"
            icon.color: Theme.error
            palette.buttonText: Theme.error
            font.pixelSize: 13
            text: "Quên khóa & mất thiết bị cũ? Tạo khóa bảo mật mới"
            onClicked: dialog.choose(3)
        }
    }

    footer: Flow {
        spacing: 6
        padding: 12
        layoutDirection: Qt.RightToLeft
        Button {
            objectName: "encryptionGatePrimaryButton"
            highlighted: true
            icon.source: dialog.restoring ? "qrc:/qt/qml/Tessaly/Widgets/icons/lock_open.svg"
                                          : "qrc:/qt/qml/Tessaly/Widgets/icons/key.svg"
            text: dialog.restoring ? "Khôi phục / Xác minh" : "Tạo khóa bảo mật"
            onClicked: dialog.choose(1)
        }
        Button {
            objectName: "encryptionGateOtherDeviceButton"
            visible: dialog.restoring
            icon.source: "qrc:/qt/qml/Tessaly/Widgets/icons/phonelink_lock.svg"
            text: "Xác minh thiết bị khác"
            onClicked: dialog.choose(2)
        }
        Button {
            objectName: "encryptionGateLaterButton"
            flat: true
            text: "Để sau"
            onClicked: dialog.choose(0)
        }
    }
}
