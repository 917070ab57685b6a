import QtQuick
import Tessaly.App
import Tessaly.Widgets
import Tessaly.Office

// Where an embedded view of the portal would be: its address and a way to the browser.
Item {
    id: view
    objectName: "officeDesktopFallbackView"

    property string url
    property string viewKey

    OfficeEntry {
        id: office
    }

    Column {
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 480)
        spacing: 12

        VeskaIcon {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 56
            height: 56
            name: "business_center"
            color: Theme.isDark ? "#CBD5E1" : "#475569"
        }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: "Văn phòng số Deskora"
            textFormat: Text.PlainText
            color: Theme.textPrimary
            font.family: Theme.fontFamily
            font.pixelSize: 18
            font.weight: Font.Bold
        }
        Text {
            objectName: "officeFallbackUrl"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: view.url
            textFormat: Text.PlainText
            wrapMode: Text.WrapAnywhere
            color: "#3B82F6"
            font.family: Theme.fontFamily
            font.pixelSize: 14
        }
        VeskaButton {
            objectName: "officeFallbackOpen"
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Mở trên trình duyệt"
            iconName: "open_in_new"
            // Whether it opened is not shown.
            pressedAction: () => office.openOffice()
        }
    }
}
