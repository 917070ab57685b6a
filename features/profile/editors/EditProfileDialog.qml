import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Profile

// The own profile's editor of the display name, the corporate identity and
// the personal contact fields. Each open() starts from the inputs of that
// moment; closing drops the edits.
Dialog {
    id: dialog
    objectName: "editProfileDialog"

    // The signed-in user's id and the name the screen shows.
    property string userId
    property string displayName
    // The screen's last load of the own contact map.
    property var contactInfo: ({})
    // Where the snack bars appear: the screen the dialog opens over.
    property Item host: null
    readonly property bool wide: parent ? parent.width >= 640 : false
    readonly property var form: content.item ? content.item.form : null
    // Opened by the avatar entry, and by the screen's own avatar.
    readonly property AvatarPickerSheet avatarSheet: AvatarPickerSheet { host: dialog.host }

    // Everything was written and the dialog closed; the screen reloads.
    signal saved()

    function snack(message) {
        if (dialog.host)
            SnackBar.show(dialog.host, message, 4000)
    }

    parent: Overlay.overlay
    modal: true
    padding: 16
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? (parent.height - height) / 2 : 0
    width: Math.min(parent ? parent.width - 16 : 440, (wide ? 640 : 440) + leftPadding + rightPadding)
    closePolicy: form && form.saving ? Popup.NoAutoClose : Popup.CloseOnEscape | Popup.CloseOnPressOutside
    background: Rectangle { radius: 20; color: Theme.surface }

    header: RowLayout {
        spacing: 8
        Item { implicitWidth: 8 }
        VeskaIcon { width: 22; height: 22; name: "edit"; color: Theme.primary }
        Text {
            Layout.fillWidth: true
            Layout.topMargin: 16
            Layout.bottomMargin: 8
            text: "Chỉnh sửa thông tin & Tên hiển thị"
            textFormat: Text.PlainText
            color: Theme.textPrimary
            font.family: Theme.fontFamily
            font.pixelSize: 17
            font.bold: true
            wrapMode: Text.Wrap
        }
        BusyIndicator {
            objectName: "editProfileLoading"
            visible: dialog.form ? dialog.form.loading : false
            implicitWidth: 20
            implicitHeight: 20
        }
        Item { implicitWidth: 8 }
    }

    contentItem: Loader {
        id: content
        active: dialog.visible
        sourceComponent: EditProfileContent {
            id: editContent
            wide: dialog.wide
            maximumHeight: dialog.parent ? dialog.parent.height * 0.76 : 600
            onAvatarRequested: {
                dialog.close()
                dialog.avatarSheet.open()
            }
            Component.onCompleted: editContent.form.startFor(dialog.displayName, dialog.userId, dialog.contactInfo)
        }
    }

    footer: DialogButtonBox {
        Button {
            objectName: "editProfileCancel"
            text: "Hủy"
            flat: true
            enabled: !(dialog.form && dialog.form.saving)
            onClicked: dialog.close()
        }
        Button {
            id: saveButton
            objectName: "editProfileSave"
            highlighted: true
            enabled: dialog.form !== null && !dialog.form.saving
            text: dialog.form && dialog.form.saving ? "Đang lưu..." : "Lưu thông tin"
            onClicked: dialog.form.submit()
            contentItem: Row {
                spacing: 6
                BusyIndicator {
                    visible: dialog.form ? dialog.form.saving : false
                    width: 16
                    height: 16
                    anchors.verticalCenter: parent.verticalCenter
                }
                VeskaIcon {
                    visible: !(dialog.form && dialog.form.saving)
                    width: 18
                    height: 18
                    anchors.verticalCenter: parent.verticalCenter
                    name: "check"
                    color: "white"
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: saveButton.text
                    textFormat: Text.PlainText
                    color: "white"
                    font.family: Theme.fontFamily
                    font.bold: true
                }
            }
        }
    }

    Connections {
        target: dialog.form
        function onSaved(name) {
            dialog.close()
            dialog.saved()
            dialog.snack("Đã cập nhật tên hiển thị \"" + name + "\" & hồ sơ cá nhân!")
        }
        function onSaveFailed(error) {
            content.item.notify("Lỗi lưu thông tin: " + error)
        }
        function onNamesMissing() {
            content.item.notify("Vui lòng nhập Tên hiển thị hoặc Họ và tên")
        }
    }
}
