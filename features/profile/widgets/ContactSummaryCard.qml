import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Profile

// The own profile's personal and contact details, each unset one marked so.
Rectangle {
    id: card
    objectName: "contactSummaryCard"

    property alias displayName: summary.displayName
    property alias userId: summary.userId
    property alias loaded: summary.loaded
    // Both the edit button and the rename button ask for the editor with the shown name.
    signal editRequested(string displayName)

    implicitHeight: column.implicitHeight + 32
    radius: 16
    color: Theme.surface
    border.color: Theme.border

    ContactSummary {
        id: summary
    }

    ColumnLayout {
        id: column
        anchors.fill: parent
        anchors.margins: 16
        spacing: 12

        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            VeskaIcon {
                width: 22
                height: 22
                name: "contacts"
                color: Theme.primary
            }
            Text {
                Layout.fillWidth: true
                text: "Thông tin cá nhân & Liên hệ"
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: Theme.textPrimary
                font.family: Theme.fontFamily
                font.pixelSize: 16
                font.bold: true
            }
            VeskaButton {
                objectName: "contactSummaryEdit"
                variant: VeskaButton.Secondary
                iconName: "edit"
                text: "Chỉnh sửa"
                pressedAction: () => card.editRequested(summary.displayName)
            }
        }

        Repeater {
            model: summary.rows
            delegate: ContactItemTile {
                required property var modelData
                objectName: "contactRow_" + modelData.key
                Layout.fillWidth: true
                iconName: modelData.icon
                label: modelData.label
                value: modelData.value
                VeskaButton {
                    objectName: "contactSummaryRename"
                    visible: modelData.key === "matrixName"
                    variant: VeskaButton.Text
                    text: "Đổi tên"
                    pressedAction: () => card.editRequested(summary.displayName)
                }
            }
        }

        Repeater {
            model: summary.sections
            delegate: ColumnLayout {
                id: section
                required property var modelData
                objectName: "contactSection_" + modelData.kind
                Layout.fillWidth: true
                spacing: 6

                Text {
                    objectName: "contactSectionCaption_" + section.modelData.kind
                    visible: section.modelData.values.length > 0
                    text: section.modelData.caption
                    textFormat: Text.PlainText
                    color: section.modelData.accent
                    font.family: Theme.fontFamily
                    font.pixelSize: 12
                    font.bold: true
                }
                Repeater {
                    model: section.modelData.kind === "phone" ? section.modelData.values : []
                    delegate: ContactPhoneItemWidget {
                        required property string modelData
                        Layout.fillWidth: true
                        value: modelData
                    }
                }
                Repeater {
                    model: section.modelData.kind === "email" ? section.modelData.values : []
                    delegate: ContactEmailItemWidget {
                        required property string modelData
                        Layout.fillWidth: true
                        value: modelData
                    }
                }
                Repeater {
                    model: section.modelData.kind === "address" ? section.modelData.values : []
                    delegate: ContactAddressItemWidget {
                        required property string modelData
                        Layout.fillWidth: true
                        value: modelData
                    }
                }
                ContactItemTile {
                    objectName: "contactRow_" + section.modelData.kind
                    visible: section.modelData.values.length === 0
                    Layout.fillWidth: true
                    iconName: section.modelData.kind === "phone" ? "phone"
                              : section.modelData.kind === "email" ? "email_outline" : "location_on"
                    accent: section.modelData.accent
                    label: section.modelData.emptyLabel
                    value: ""
                }
            }
        }
    }
}
