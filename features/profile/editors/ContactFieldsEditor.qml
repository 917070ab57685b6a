import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets

// The corporate and contact fields both profile editors share: two columns
// from 640 px of window width, else one, then the three multi-valued fields.
ColumnLayout {
    id: fields

    required property var form
    property bool wide: false
    property string codeHint
    property string phoneHint
    property string phoneHelper
    property string addressHelper
    // Replaces the birthday field's end with a date picker button.
    property bool birthdayPicker: false
    signal birthdayPickerRequested()
    // What an editor shows between the fields and the multi-valued ones.
    default property alias between: middle.data

    spacing: 12

    GridLayout {
        objectName: "contactFieldsGrid"
        Layout.fillWidth: true
        columns: fields.wide ? 2 : 1
        columnSpacing: 12
        rowSpacing: 12

        ProfileFormField {
            objectName: "employeeCodeField"
            Layout.fillWidth: true
            label: "Mã nhân viên"
            hint: fields.codeHint
            iconName: "contact_page_outlined"
            text: fields.form.employeeCode
            onEdited: text => fields.form.employeeCode = text
        }
        ProfileFormField {
            objectName: "companyField"
            Layout.fillWidth: true
            label: "Công ty / Pháp nhân"
            hint: "VD: Orvex, Orvex Corporation..."
            iconName: "business_center"
            text: fields.form.companyName
            onEdited: text => fields.form.companyName = text
        }
        ProfileFormField {
            objectName: "departmentField"
            Layout.fillWidth: true
            label: "Đơn vị / Phòng ban"
            hint: "VD: Phòng CNTT, Ban Giám Đốc..."
            iconName: "groups"
            text: fields.form.department
            onEdited: text => fields.form.department = text
        }
        ProfileFormField {
            objectName: "jobTitleField"
            Layout.fillWidth: true
            label: "Chức vụ / Vị trí công tác"
            hint: fields.wide ? "VD: Trưởng phòng, Kỹ sư phần mềm..."
                              : "VD: Trưởng phòng, Chuyên viên, Kỹ sư phần mềm..."
            iconName: "person_outline"
            text: fields.form.jobTitle
            onEdited: text => fields.form.jobTitle = text
        }
        ProfileFormField {
            objectName: "birthdayField"
            Layout.fillWidth: true
            label: "Ngày sinh"
            hint: "VD: 15/08/1995"
            iconName: "cake"
            suffixIcon: fields.birthdayPicker ? "event" : ""
            suffixTip: "Chọn ngày sinh"
            text: fields.form.birthday
            onEdited: text => fields.form.birthday = text
            onSuffixClicked: fields.birthdayPickerRequested()
        }
        ProfileFormField {
            objectName: "websiteField"
            Layout.fillWidth: true
            label: "Website / Liên kết"
            hint: "VD: https://www.orvex.vn"
            iconName: "language"
            inputMethodHints: Qt.ImhUrlCharactersOnly
            text: fields.form.website
            onEdited: text => fields.form.website = text
        }
    }

    ColumnLayout {
        id: middle
        Layout.fillWidth: true
        visible: children.length > 0
        spacing: 4
    }

    Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: Theme.border }

    MultiValueFieldEditor {
        objectName: "phoneEditor"
        Layout.fillWidth: true
        group: fields.form.phones
        title: "Số điện thoại liên hệ (Hỗ trợ nhiều số)"
        rowLabel: "Số điện thoại"
        hint: fields.phoneHint
        addLabel: "Thêm số điện thoại"
        iconName: "phone"
        accent: Theme.success
        inputMethodHints: Qt.ImhDialableCharactersOnly
        helperText: fields.phoneHelper
    }
    MultiValueFieldEditor {
        objectName: "emailEditor"
        Layout.fillWidth: true
        group: fields.form.emails
        title: "Địa chỉ Email (Hỗ trợ nhiều email)"
        rowLabel: "Email"
        hint: "VD: lienhe@orvex.vn"
        addLabel: "Thêm email"
        iconName: "email_outline"
        accent: "#0D9488"
        inputMethodHints: Qt.ImhEmailCharactersOnly
    }
    MultiValueFieldEditor {
        objectName: "addressEditor"
        Layout.fillWidth: true
        group: fields.form.addresses
        title: "Địa chỉ / Nơi làm việc (Hỗ trợ nhiều địa chỉ)"
        rowLabel: "Địa chỉ / Cơ sở"
        hint: "VD: 12/5 Nguyễn Huệ, Quận 1, TP. Hồ Chí Minh"
        addLabel: "Thêm địa chỉ"
        iconName: "location_on"
        accent: "#EA580C"
        lines: 2
        helperText: fields.addressHelper
    }
}
