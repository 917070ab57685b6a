import QtQuick
import Tessaly.Widgets

ContactValueRow {
    iconName: "location_outline"
    accent: "#EA580C"
    alignTop: true
    openIcon: "map"
    openTooltip: "Mở Google Maps"
    openAction: address => ContactActions.mapSearch(address)
    copyTooltip: "Sao chép địa chỉ"
    copyConfirmation: "Đã sao chép địa chỉ: "
}
