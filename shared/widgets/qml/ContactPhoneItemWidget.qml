import QtQuick
import Tessaly.Widgets
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App

// One phone number with its ways of reaching the person; narrow rows use
// the compact forms of the call and WhatsApp actions.
ContactItemFrame {
    id: row

    property string value
    property string label
    readonly property string number: value.trim()
    readonly property bool wide: width >= 365
    readonly property color callColor: "#10B981"

    iconName: "phone"
    accent: callColor

    ColumnLayout {
        Layout.fillWidth: true
        spacing: 2
        Text {
            visible: row.label.length > 0
            Layout.fillWidth: true
            text: row.label
            textFormat: Text.PlainText
            color: Theme.textSecondary
            font.pixelSize: 12
            elide: Text.ElideRight
        }
        TextEdit {
            objectName: "contactPhoneValue"
            Layout.fillWidth: true
            text: row.number
            textFormat: TextEdit.PlainText
            readOnly: true
            selectByMouse: true
            color: Theme.textPrimary
            font.bold: true
            // Shrunk to fit one line, measured at the full size.
            font.pixelSize: Math.max(8, Math.floor(Math.min(15, 15 * width / Math.max(1, fullSize.advanceWidth))))
            TextMetrics {
                id: fullSize
                text: row.number
                font.bold: true
                font.pixelSize: 15
            }
        }
    }

    Row {
        spacing: 4
        ContactActionBadge {
            objectName: "callBadge"
            visible: row.wide
            text: "Gọi"
            iconName: "call_forward"
            color: row.callColor
            tooltip: "Gọi điện thoại trực tiếp"
            tapAction: () => ContactActions.call(row.number)
        }
        ContactActionIconButton {
            objectName: "callButton"
            visible: !row.wide
            anchors.verticalCenter: parent.verticalCenter
            buttonSize: 26
            iconSize: 14
            iconName: "call_forward"
            color: row.callColor
            tooltip: "Gọi điện thoại trực tiếp"
            tapAction: () => ContactActions.call(row.number)
        }
        ContactActionBadge {
            objectName: "regionalMessengerBadge"
            visible: ContactActions.hasRegionalMessenger
            text: ContactActions.regionalMessengerName
            color: "#0068FF"
            tooltip: "Gọi / Nhắn tin qua " + ContactActions.regionalMessengerName
            tapAction: () => ContactActions.regionalMessenger(row.number)
        }
        ContactActionBadge {
            objectName: "whatsAppBadge"
            text: row.wide ? "WhatsApp" : "WA"
            iconName: row.wide ? "phone_in_talk" : ""
            color: "#25D366"
            tooltip: "Gọi / Nhắn tin qua WhatsApp"
            tapAction: () => ContactActions.whatsApp(row.number)
        }
        ContactActionIconButton {
            anchors.verticalCenter: parent.verticalCenter
            buttonSize: 26
            iconSize: 14
            iconName: "sms"
            color: "#0284C7"
            tooltip: "Nhắn tin SMS"
            tapAction: () => ContactActions.sms(row.number)
        }
        ContactActionIconButton {
            anchors.verticalCenter: parent.verticalCenter
            buttonSize: 26
            iconSize: 14
            iconName: "copy"
            color: row.copyColor
            tooltip: "Sao chép số điện thoại"
            tapAction: () => ContactActions.copy(row, row.number, "Đã sao chép số điện thoại: ")
        }
    }
}
