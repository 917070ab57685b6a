import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Profile

// The edit dialog's scrolling content over its own form, made anew at every opening.
Flickable {
    id: content

    property bool wide: false
    property real maximumHeight: 600
    readonly property alias form: editForm
    signal avatarRequested()

    // A message at the top of the content for 4 s.
    function notify(message) {
        notice.text = message
        noticeTimer.restart()
    }

    implicitWidth: wide ? 640 : 440
    implicitHeight: Math.min(column.implicitHeight, maximumHeight)
    contentHeight: column.implicitHeight
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    ScrollBar.vertical: ScrollBar {}

    OwnProfileEditForm {
        id: editForm
    }
    Timer {
        id: noticeTimer
        interval: 4000
        onTriggered: notice.text = ""
    }
    // The completion from the server starts once the content stands.
    Component.onCompleted: Qt.callLater(editForm.complete)

    ColumnLayout {
        id: column
        width: content.width
        spacing: 12

        Text {
            id: notice
            objectName: "editProfileNotice"
            visible: text.length > 0
            Layout.fillWidth: true
            textFormat: Text.PlainText
            color: "#D32F2F"
            font.family: Theme.fontFamily
            font.pixelSize: 13
            wrapMode: Text.Wrap
        }

        ItemDelegate {
            objectName: "editProfileAvatarEntry"
            Layout.fillWidth: true
            onClicked: content.avatarRequested()
            contentItem: RowLayout {
                spacing: 12
                VeskaIcon { width: 24; height: 24; name: "photo_camera"; color: Theme.primary }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2
                    Text {
                        text: "Đổi ảnh đại diện"
                        textFormat: Text.PlainText
                        color: Theme.textPrimary
                        font.family: Theme.fontFamily
                        font.bold: true
                    }
                    Text {
                        Layout.fillWidth: true
                        text: "Chụp ảnh mới hoặc chọn ảnh từ thiết bị"
                        textFormat: Text.PlainText
                        color: Theme.textSecondary
                        font.family: Theme.fontFamily
                        font.pixelSize: 12
                        wrapMode: Text.Wrap
                    }
                }
            }
        }

        // The display name with its quick choices.
        Rectangle {
            Layout.fillWidth: true
            implicitHeight: namePanel.implicitHeight + 24
            radius: 12
            color: Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, 0.06)
            border.color: Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, 0.25)
            ColumnLayout {
                id: namePanel
                anchors.fill: parent
                anchors.margins: 12
                spacing: 8
                ProfileFormField {
                    objectName: "displayNameField"
                    Layout.fillWidth: true
                    label: "Tên hiển thị trên Matrix (Display Name) *"
                    hint: "VD: Nguyễn Văn A hoặc NGUYỄN VĂN A - NV1234 - Orvex"
                    iconName: "person"
                    text: editForm.displayName
                    onEdited: text => editForm.displayName = text
                }
                Flow {
                    Layout.fillWidth: true
                    spacing: 8
                    Text {
                        height: corporateChip.height
                        verticalAlignment: Text.AlignVCenter
                        text: "Đặt nhanh:"
                        textFormat: Text.PlainText
                        color: Theme.textSecondary
                        font.family: Theme.fontFamily
                        font.pixelSize: 12
                    }
                    Button {
                        id: corporateChip
                        objectName: "corporateNameChip"
                        flat: true
                        text: "Chuẩn Cty (Tên - Mã NV - Đơn vị)"
                        onClicked: editForm.useCorporateName()
                    }
                    Button {
                        objectName: "fullNameChip"
                        flat: true
                        text: "Chỉ dùng Họ và tên"
                        onClicked: editForm.useFullName()
                    }
                }
                Text {
                    Layout.fillWidth: true
                    text: "Tên này xuất hiện trực tiếp với mọi người trong phòng chat, danh bạ và bảng tin trên cả Web & Mobile."
                    textFormat: Text.PlainText
                    color: Theme.textSecondary
                    font.family: Theme.fontFamily
                    font.pixelSize: 11
                    wrapMode: Text.Wrap
                }
            }
        }

        ProfileFormField {
            objectName: "fullNameField"
            Layout.fillWidth: true
            label: "Họ và tên đầy đủ *"
            hint: "Nhập họ và tên đầy đủ của bạn"
            iconName: "person_outline"
            text: editForm.fullName
            onEdited: text => editForm.editFullName(text)
        }

        ContactFieldsEditor {
            id: contactFields
            Layout.fillWidth: true
            form: editForm
            wide: content.wide
            codeHint: "VD: NV3866, Orvex001..."
            phoneHint: "VD: 0901234567 hoặc +84987654321"
            phoneHelper: "Mỗi số điện thoại sẽ có các nút gọi trực tiếp, nhắn SMS, nhắn tin qua ứng dụng chat ngoài và WhatsApp."
            addressHelper: "Mỗi dòng là một địa chỉ độc lập (giữ nguyên dấu phẩy và số nhà xuyệt 12/5), gắn kèm nút Mở Google Maps."
            birthdayPicker: true
            onBirthdayPickerRequested: birthdayPicker.pick(editForm.birthdayStartDay, editForm.birthdayFirstDay,
                                                           editForm.birthdayLastDay)

            Text {
                Layout.fillWidth: true
                text: "Tiểu sử / Giới thiệu ngắn"
                textFormat: Text.PlainText
                color: Theme.textSecondary
                font.family: Theme.fontFamily
                font.pixelSize: 12
            }
            TextArea {
                id: bioField
                objectName: "bioField"
                PlainPlaceholder { field: bioField }
                Layout.fillWidth: true
                Layout.preferredHeight: 2 * font.pixelSize * 1.5 + topPadding + bottomPadding
                placeholderText: "Giới thiệu ngắn về công việc hoặc chuyên môn của bạn"
                textFormat: TextEdit.PlainText
                wrapMode: TextEdit.Wrap
                font.family: Theme.fontFamily
                font.pixelSize: 14
                text: editForm.bio
                onTextChanged: if (text !== editForm.bio) editForm.bio = text
            }
        }
    }

    BirthdayPicker {
        id: birthdayPicker
        onPicked: (year, month, day) => editForm.pickBirthday(year, month, day)
    }
}
