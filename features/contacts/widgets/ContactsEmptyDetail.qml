import QtQuick
import Tessaly.App
import Tessaly.Widgets

// The profile pane while nobody is chosen: how many contacts, how many online.
Rectangle {
    id: detail
    objectName: "contactsEmptyDetail"

    property int contactCount: 0
    property int onlineCount: 0

    color: Theme.background

    Column {
        anchors.centerIn: parent
        spacing: 10
        VeskaIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 64
            height: 64
            name: "person_search"
            color: Theme.textTertiary
        }
        Text {
            objectName: "contactsEmptyDetailCount"
            anchors.horizontalCenter: parent.horizontalCenter
            text: detail.contactCount + " liên hệ"
            textFormat: Text.PlainText
            color: Theme.textPrimary
            font: Theme.titleMedium
        }
        Text {
            objectName: "contactsEmptyDetailOnline"
            anchors.horizontalCenter: parent.horizontalCenter
            text: detail.onlineCount + " đang trực tuyến"
            textFormat: Text.PlainText
            color: Theme.success
            font: Theme.bodyMedium
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Chọn một người để xem hồ sơ"
            color: Theme.textSecondary
            font: Theme.bodyMedium
        }
    }
}
