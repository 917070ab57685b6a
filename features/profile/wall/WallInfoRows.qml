import QtQuick
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets

// The detail rows of the about tab or card: a label over its value, or a
// phone, e-mail or address row with its actions.
Column {
    id: rows

    // {label, value, kind} in order.
    required property var model

    spacing: 10
    Repeater {
        model: rows.model
        Loader {
            id: row
            required property var modelData
            objectName: "info_" + modelData.label
            width: rows.width
            sourceComponent: modelData.kind === "phone" ? phone
                           : modelData.kind === "email" ? email
                           : modelData.kind === "address" ? address : info
            Component {
                id: info
                Column {
                    spacing: 2
                    Text {
                        width: parent.width
                        text: row.modelData.label
                        textFormat: Text.PlainText
                        color: Theme.textSecondary
                        font.pixelSize: 12
                    }
                    Text {
                        objectName: "infoValue"
                        width: parent.width
                        text: row.modelData.value
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        color: row.modelData.value === "Chưa cập nhật" ? Theme.textSecondary : Theme.textPrimary
                        font.pixelSize: 14
                        font.italic: row.modelData.value === "Chưa cập nhật"
                    }
                }
            }
            Component {
                id: phone
                ContactPhoneItemWidget { label: row.modelData.label; value: row.modelData.value }
            }
            Component {
                id: email
                ContactEmailItemWidget { label: row.modelData.label; value: row.modelData.value }
            }
            Component {
                id: address
                ContactAddressItemWidget { label: row.modelData.label; value: row.modelData.value }
            }
        }
    }
}
