import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Profile

// The own wall's editor of the display name, the corporate identity and
// the contact fields, over the wall. Each open() starts from the wall's
// identity of that moment; closing drops the edits. It keeps the stored bio.
Dialog {
    id: editor
    objectName: "wallContactEditor"

    // The wall's controller and the wall page the editor opens over.
    property var wall
    property Item host
    property string openedName
    readonly property bool wide: parent ? parent.width >= 640 : false
    readonly property var form: content.item ? content.item.form : null

    function open(displayName) {
        openedName = displayName
        editor.visible = true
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
        VeskaIcon { width: 22; height: 22; name: "contacts"; color: Theme.primary }
        Text {
            Layout.fillWidth: true
            Layout.topMargin: 16
            Layout.bottomMargin: 8
            text: "Chỉnh sửa thông tin cá nhân & Tên hiển thị"
            textFormat: Text.PlainText
            color: Theme.textPrimary
            font.family: Theme.fontFamily
            font.pixelSize: 17
            font.bold: true
            wrapMode: Text.Wrap
        }
        Item { implicitWidth: 8 }
    }

    contentItem: Loader {
        id: content
        active: editor.visible
        sourceComponent: Flickable {
            readonly property alias form: editForm
            implicitWidth: editor.wide ? 640 : 440
            implicitHeight: Math.min(column.implicitHeight, editor.parent ? editor.parent.height * 0.76 : 600)
            contentHeight: column.implicitHeight
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}

            WallContactEditForm {
                id: editForm
                Component.onCompleted: editForm.startFor(editor.openedName, editor.wall ? editor.wall.identity : {})
            }

            ColumnLayout {
                id: column
                width: parent.width
                spacing: 12
                ProfileFormField {
                    objectName: "displayNameField"
                    Layout.fillWidth: true
                    label: "Tên hiển thị trên Matrix (Display Name) *"
                    hint: "VD: Nguyễn Văn A - NV1234 - Ban Giám Đốc"
                    helperText: "Tên xuất hiện trực tiếp trong danh bạ, phòng chat và bài đăng"
                    iconName: "person"
                    suffixIcon: "magic_wand"
                    suffixTip: "Tự động tạo chuẩn công ty (Tên - Mã NV - Đơn vị)"
                    text: editForm.displayName
                    onEdited: text => editForm.displayName = text
                    onSuffixClicked: editForm.useCorporateName()
                }
                ProfileFormField {
                    objectName: "fullNameField"
                    Layout.fillWidth: true
                    label: "Họ và tên đầy đủ *"
                    hint: "Nhập họ và tên đầy đủ"
                    iconName: "person_outline"
                    text: editForm.fullName
                    onEdited: text => editForm.editFullName(text)
                }
                ContactFieldsEditor {
                    Layout.fillWidth: true
                    form: editForm
                    wide: editor.wide
                    codeHint: "VD: NV3866, Orvex001"
                    phoneHint: "VD: 0901234567 hoặc +84987654321"
                    phoneHelper: "Mỗi số điện thoại tự động có các nút gọi trực tiếp, nhắn SMS, nhắn tin qua ứng dụng chat ngoài và WhatsApp."
                    addressHelper: "Mỗi dòng là một địa chỉ độc lập, gắn kèm nút Mở Google Maps."
                }
            }
        }
    }

    footer: DialogButtonBox {
        Button {
            objectName: "wallContactCancel"
            text: "Hủy"
            flat: true
            enabled: !(editor.form && editor.form.saving)
            onClicked: editor.close()
        }
        Button {
            objectName: "wallContactSave"
            highlighted: true
            enabled: editor.form !== null && !editor.form.saving
            text: editor.form && editor.form.saving ? "Đang lưu..." : "Lưu thông tin"
            onClicked: editor.form.submit()
        }
    }

    Connections {
        target: editor.form
        function onSaved(name) {
            editor.close()
            if (!editor.wall)
                return
            const wall = editor.wall
            const host = editor.host
            const reloaded = () => {
                wall.profileDataLoaded.disconnect(reloaded)
                if (host)
                    SnackBar.show(host, "Đã cập nhật tên hiển thị & thông tin cá nhân thành công!", 4000)
            }
            wall.profileDataLoaded.connect(reloaded)
            wall.loadProfileData()
        }
    }
}
