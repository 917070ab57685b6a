import QtQuick
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets

// The framed panel of what is known about a person; rows of empty fields
// are left out, the Matrix ID and the encryption state always show.
Rectangle {
    id: panel

    property string userId
    // The controller's information: rows, sections and the loading notice.
    property var information: ({})
    property string encryptionText
    property bool isDark: Theme.isDark
    readonly property var leadingRows: information.leadingRows || []
    readonly property var trailingRows: information.trailingRows || []
    readonly property var phones: information.phones || []
    readonly property var emails: information.emails || []
    readonly property var addresses: information.addresses || []
    // The copy button's press: the view puts the id on the clipboard.
    signal copyRequested()

    implicitHeight: column.implicitHeight + 24
    radius: 16
    color: isDark ? "#0F172A" : "#F8FAFC"
    border.width: 1
    border.color: isDark ? Qt.rgba(1, 1, 1, 0.08) : "#E2E8F0"

    component Divider: Rectangle {
        Layout.fillWidth: true
        implicitHeight: 1
        color: panel.isDark ? Qt.rgba(1, 1, 1, 0.06) : "#E2E8F0"
    }
    component FieldRows: Repeater {
        delegate: Component {
            ColumnLayout {
                id: field
                required property var modelData
                Layout.fillWidth: true
                spacing: 10
                ProfileInfoTile {
                    objectName: "profileField_" + field.modelData.key
                    Layout.fillWidth: true
                    iconName: field.modelData.icon
                    title: field.modelData.title
                    value: field.modelData.value
                }
                Divider {}
            }
        }
    }

    ColumnLayout {
        id: column
        anchors.fill: parent
        anchors.margins: 12
        spacing: 10

        RowLayout {
            objectName: "profileInfoLoading"
            visible: panel.information.loadingNotice === true
            spacing: 10
            VeskaIcon {
                width: 18
                height: 18
                name: "sync"
                color: Theme.primary
            }
            Text {
                text: "Đang tải thông tin liên hệ..."
                color: Theme.textSecondary
                font.family: Theme.fontFamily
                font.pixelSize: 13
            }
        }
        Divider { visible: panel.information.loadingNotice === true }

        FieldRows { model: panel.leadingRows }

        ColumnLayout {
            objectName: "profilePhones"
            visible: panel.phones.length > 0
            Layout.fillWidth: true
            spacing: 6
            ProfileSectionHeading {
                objectName: "profilePhonesHeading"
                text: panel.information.phoneHeading || ""
                color: Theme.primary
            }
            Repeater {
                model: panel.phones
                delegate: ContactPhoneItemWidget {
                    required property string modelData
                    Layout.fillWidth: true
                    value: modelData
                    isDark: panel.isDark
                }
            }
            Divider {}
        }
        ColumnLayout {
            objectName: "profileEmails"
            visible: panel.emails.length > 0
            Layout.fillWidth: true
            spacing: 6
            ProfileSectionHeading {
                objectName: "profileEmailsHeading"
                text: panel.information.emailHeading || ""
                color: "#0D9488"
            }
            Repeater {
                model: panel.emails
                delegate: ContactEmailItemWidget {
                    required property string modelData
                    Layout.fillWidth: true
                    value: modelData
                }
            }
            Divider {}
        }
        ColumnLayout {
            objectName: "profileAddresses"
            visible: panel.addresses.length > 0
            Layout.fillWidth: true
            spacing: 6
            ProfileSectionHeading {
                objectName: "profileAddressesHeading"
                text: panel.information.addressHeading || ""
                color: "#EA580C"
            }
            Repeater {
                model: panel.addresses
                delegate: ContactAddressItemWidget {
                    required property string modelData
                    Layout.fillWidth: true
                    value: modelData
                }
            }
            Divider {}
        }

        FieldRows { model: panel.trailingRows }

        ProfileInfoTile {
            objectName: "profileMatrixId"
            Layout.fillWidth: true
            iconName: "alternate_email"
            title: "Matrix ID"
            value: panel.userId
            singleLine: true
            ContactActionIconButton {
                objectName: "profile_copy_matrix_id"
                iconName: "copy"
                color: Theme.primary
                tooltip: "Sao chép ID"
                tapAction: () => panel.copyRequested()
            }
        }
        Divider {}
        ProfileInfoTile {
            objectName: "profileEncryption"
            Layout.fillWidth: true
            iconName: "enhanced_encryption"
            title: "Bảo mật cuộc trò chuyện"
            value: panel.encryptionText
        }
    }
}
