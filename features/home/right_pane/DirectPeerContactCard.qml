import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Home

// The contact card of a direct chat's peer: the peer's work facts, phones,
// e-mails and addresses with their actions, and the Matrix id to copy.
Rectangle {
    id: card
    objectName: "directPeerContactCard"

    property string peerUserId
    property string displayName
    // PeerContactCardController, or a test's own.
    property var contact: ownContact

    signal detailsRequested()

    component Heading: Text {
        Layout.fillWidth: true
        Layout.topMargin: 6
        color: Theme.textSecondary
        font.pixelSize: 11
        font.bold: true
        font.letterSpacing: 0.5
    }
    component FactRow: ColumnLayout {
        id: fact
        property string label
        property string value
        Layout.fillWidth: true
        spacing: 1
        Text {
            text: fact.label
            textFormat: Text.PlainText
            color: Theme.textTertiary
            font: Theme.bodySmall
        }
        TextEdit {
            objectName: "peerFact"
            Layout.fillWidth: true
            text: fact.value
            textFormat: TextEdit.PlainText
            readOnly: true
            selectByMouse: true
            wrapMode: TextEdit.Wrap
            color: Theme.textPrimary
            font: Theme.bodyMedium
        }
    }

    visible: peerUserId.trim() !== ""
    implicitHeight: column.implicitHeight + 24
    radius: 14
    color: Theme.isDark ? Qt.rgba(1, 1, 1, 0.04) : Qt.rgba(0, 0, 0, 0.025)
    border.color: Theme.border

    PeerContactCardController {
        id: ownContact
        peerUserId: card.peerUserId
        displayName: card.displayName
    }

    ColumnLayout {
        id: column
        x: 14
        y: 12
        width: parent.width - 28
        spacing: 8
        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            VeskaIcon {
                Layout.preferredWidth: 18
                Layout.preferredHeight: 18
                name: "contacts"
                color: Theme.primary
            }
            Text {
                Layout.fillWidth: true
                text: "THÔNG TIN LIÊN HỆ"
                color: Theme.accentText
                font.pixelSize: 12
                font.bold: true
            }
            BusyIndicator {
                visible: card.contact.loading
                running: visible
                implicitWidth: 18
                implicitHeight: 18
            }
            Button {
                objectName: "peerDetails"
                visible: !card.contact.loading
                flat: true
                text: "Chi tiết"
                palette.buttonText: Theme.accentText
                onClicked: card.detailsRequested()
            }
        }
        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: 1
            color: Theme.border
        }
        Repeater {
            model: card.contact.upperRows
            delegate: FactRow {
                required property var modelData
                label: modelData.label
                value: modelData.value
            }
        }
        Heading {
            visible: card.contact.phones.length > 0
            text: card.contact.phones.length === 1 ? "SỐ ĐIỆN THOẠI LIÊN HỆ"
                                                   : "SỐ ĐIỆN THOẠI (" + card.contact.phones.length + ")"
        }
        Repeater {
            model: card.contact.phones
            delegate: ContactPhoneItemWidget {
                required property string modelData
                Layout.fillWidth: true
                value: modelData
            }
        }
        Heading {
            visible: card.contact.emails.length > 0
            text: card.contact.emails.length === 1 ? "ĐỊA CHỈ EMAIL" : "EMAIL (" + card.contact.emails.length + ")"
        }
        Repeater {
            model: card.contact.emails
            delegate: ContactEmailItemWidget {
                required property string modelData
                Layout.fillWidth: true
                value: modelData
            }
        }
        Heading {
            visible: card.contact.addresses.length > 0
            text: card.contact.addresses.length === 1 ? "ĐỊA CHỈ / NƠI LÀM VIỆC"
                                                      : "ĐỊA CHỈ (" + card.contact.addresses.length + ")"
        }
        Repeater {
            model: card.contact.addresses
            delegate: ContactAddressItemWidget {
                required property string modelData
                Layout.fillWidth: true
                value: modelData
            }
        }
        Repeater {
            model: card.contact.lowerRows
            delegate: FactRow {
                required property var modelData
                label: modelData.label
                value: modelData.value
            }
        }
        RowLayout {
            Layout.fillWidth: true
            FactRow {
                label: "Matrix ID"
                value: card.peerUserId
            }
            RoomListIconButton {
                objectName: "peerCopyId"
                icon: "copy"
                tooltip: "Sao chép Matrix ID"
                onClicked: ContactActions.copy(card, card.peerUserId, "Đã sao chép Matrix ID: ")
            }
        }
    }
}
