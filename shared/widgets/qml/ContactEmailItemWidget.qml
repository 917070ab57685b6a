import QtQuick
import Tessaly.Widgets

ContactValueRow {
    iconName: "email_outline"
    accent: "#0D9488"
    openIcon: "send"
    openTooltip: "Gửi Email"
    openAction: address => ContactActions.email(address)
    copyTooltip: "Sao chép địa chỉ Email"
    copyConfirmation: "Đã sao chép Email: "
}
